/*
 * Compiles one pair of shader bodies into programs that differ in their #define lines and keeps
 * them in a map keyed by flags. Init must run first: it stores the bodies as bare pointers, which
 * have to outlive the object, and reports a failed build to its caller, whereas Get logs one.
 */
#include "platform/desktop/shader_variants.h"

#include "platform/log.h"

namespace eng::desktop {

bool ShaderVariants::Init(std::string name, const char* vertexBody, const char* fragmentBody,
                          std::vector<std::string> switches, std::string* error) {
    name_ = std::move(name);
    vertex_ = vertexBody;
    fragment_ = fragmentBody;
    switches_ = std::move(switches);
    programs_.clear();
    const unsigned all = switches_.empty() ? 0u : (1u << switches_.size()) - 1u;
    auto program = std::make_unique<ShaderProgram>();
    if (!program->Build(name_, Source(all, vertex_).c_str(), Source(all, fragment_).c_str(), error)) return false;
    programs_.emplace(all, std::move(program));
    return true;
}

std::string ShaderVariants::Source(unsigned flags, const char* body) const {
    std::string s = "#version 330 core\n";
    // With three switches, flags 5 defines the first and the third.
    for (size_t i = 0; i < switches_.size(); ++i)
        if (flags & (1u << i)) s += "#define " + switches_[i] + " 1\n";
    return s + body;
}

ShaderProgram* ShaderVariants::Get(unsigned flags) {
    auto it = programs_.find(flags);
    if (it != programs_.end()) return it->second.get();
    auto program = std::make_unique<ShaderProgram>();
    std::string error;
    if (!program->Build(name_, Source(flags, vertex_).c_str(), Source(flags, fragment_).c_str(), &error)) {
        log::Error(error);
        program.reset();
    }
    // A failed build is stored as null, so later calls find it and neither compile nor log again.
    return programs_.emplace(flags, std::move(program)).first->second.get();
}

}  // namespace eng::desktop
