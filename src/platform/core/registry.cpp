#include "platform/core/registry.h"

#include <stdexcept>

namespace cc {

Registry& Registry::instance() {
    static Registry r;
    return r;
}

const TypeDesc* Registry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeDesc* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

TypeDesc& Registry::add(const std::string& name, std::function<std::unique_ptr<Component>()> make,
                        std::type_index type) {
    auto& slot = types_[name];
    if (slot) throw std::logic_error("Registry: class \"" + name + "\" registered twice");
    slot = std::make_unique<TypeDesc>();
    slot->name = name;
    slot->make = std::move(make);
    byType_[type] = slot.get();
    return *slot;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : types_) out.push_back(k);
    return out;
}

}  // namespace cc
