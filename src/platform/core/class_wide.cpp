/*
 * The field list is created on first use, so static initialisation order across files cannot
 * matter.
 */
#include "platform/core/class_wide.h"

namespace cc {
namespace detail {
std::vector<ClassWideBase*>& classWideFields() {
    static std::vector<ClassWideBase*> fields;
    return fields;
}
}  // namespace detail

void resetAllClassWide() {
    for (auto* f : detail::classWideFields()) f->restoreFirstValue();
}
}  // namespace cc
