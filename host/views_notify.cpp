// The tooltips, reminders and the shake effect' views.
#include "views.h"

namespace gallery {

std::vector<ClassView> NotifyViews() {
    std::vector<ClassView> views;
    return views;
}

}  // namespace gallery
