#pragma once
// An object template (an editor-made object tree) loaded from assets/.
// World::Instantiate builds a live copy of it.
#include <memory>
#include <string>

namespace eng {

struct TemplateData;  // the parsed file; defined by the scene loader

class Template {
public:
    Template() = default;
    Template(std::string name, std::shared_ptr<const TemplateData> data)
        : name_(std::move(name)), data_(std::move(data)) {}
    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(data_); }
    explicit operator bool() const { return valid(); }
    const TemplateData* data() const { return data_.get(); }
    const std::shared_ptr<const TemplateData>& shared() const { return data_; }

private:
    std::string name_;
    std::shared_ptr<const TemplateData> data_;
};

}  // namespace eng
