// The busy cursor while the form's rules work: shown for as long as it
// lives, so that errors, shown after it, never come under it.
#pragma once

#include "FormView.h"

namespace kelvadrin::form {

class Busy {
public:
    explicit Busy(FormView& view)
        : view_(view)
    {
        view_.show_busy(true);
    }
    ~Busy() { view_.show_busy(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    FormView& view_;
};

} // namespace kelvadrin::form
