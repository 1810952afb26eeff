#pragma once
// One GLSL program in several variants, each compiled with its own set of
// #define switches (a bit of `flags` each) on first use. A software
// rasteriser runs both sides of a branch on a uniform, so features a draw
// does not need are compiled out instead of switched off.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/gl_util.h"

namespace eng::desktop {

class ShaderVariants {
public:
    // `body` sources come without a #version line; `switches` names the
    // macro of each flag bit, bit 0 first. Builds the variant with every
    // switch on, so that a fault in the sources shows here.
    bool Init(std::string name, const char* vertexBody, const char* fragmentBody, std::vector<std::string> switches,
              std::string* error);
    // The variant for these flags, built when first asked for; null when it
    // does not compile (logged once).
    ShaderProgram* Get(unsigned flags);
    size_t built() const { return programs_.size(); }

private:
    std::string Source(unsigned flags, const char* body) const;

    std::string name_;
    const char* vertex_ = nullptr;
    const char* fragment_ = nullptr;
    std::vector<std::string> switches_;
    std::unordered_map<unsigned, std::unique_ptr<ShaderProgram>> programs_;
};

}  // namespace eng::desktop
