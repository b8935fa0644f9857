// The small controls' views.
#include "views.h"

namespace gallery {

std::vector<ClassView> ControlViews() {
    std::vector<ClassView> views;
    return views;
}

}  // namespace gallery
