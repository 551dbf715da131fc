#pragma once
// Class-wide fields: one value for the whole process, surviving scene loads.
// Each field remembers its first value so tests can restore every class's
// first values at once (resetAllClassWide()).
#include <utility>
#include <vector>

namespace cc {

namespace detail {
struct ClassWideBase {
    virtual void restoreFirstValue() = 0;
    virtual ~ClassWideBase() = default;
};
std::vector<ClassWideBase*>& classWideFields();
}  // namespace detail

void resetAllClassWide();

template <class V>
class ClassWide : public detail::ClassWideBase {
public:
    ClassWide() : first_(), value_() { detail::classWideFields().push_back(this); }
    ClassWide(V first) : first_(first), value_(std::move(first)) { detail::classWideFields().push_back(this); }
    ClassWide(const ClassWide&) = delete;

    ClassWide& operator=(const V& v) {
        value_ = v;
        return *this;
    }
    ClassWide& operator=(const ClassWide& o) {
        value_ = o.value_;
        return *this;
    }
    operator V&() { return value_; }
    operator const V&() const { return value_; }
    V& get() { return value_; }
    const V& get() const { return value_; }
    // A handle field chains through to its target: Owner::tr->setActive(false).
    decltype(auto) operator->() {
        if constexpr (requires(V v) { v.operator->(); })
            return (value_);
        else
            return &value_;
    }
    explicit operator bool() const
        requires requires(const V v) { static_cast<bool>(v); }
    {
        return static_cast<bool>(value_);
    }

    template <class U> ClassWide& operator+=(const U& d) { value_ += d; return *this; }
    template <class U> ClassWide& operator-=(const U& d) { value_ -= d; return *this; }
    template <class U> ClassWide& operator*=(const U& d) { value_ *= d; return *this; }
    ClassWide& operator++() { ++value_; return *this; }
    ClassWide& operator--() { --value_; return *this; }
    V operator++(int) { return value_++; }
    V operator--(int) { return value_--; }

    void restoreFirstValue() override { value_ = first_; }

private:
    V first_;
    V value_;
};

}  // namespace cc
