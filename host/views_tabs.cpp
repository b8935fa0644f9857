// The tab strips, splitters and the side bar' views.
#include "views.h"

namespace gallery {

std::vector<ClassView> TabViews() {
    std::vector<ClassView> views;
    return views;
}

}  // namespace gallery
