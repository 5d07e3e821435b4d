/*
 * Gives the whole program one shared signal sender, built on first use.
 */
#include "app/AppEvents.h"

namespace hv {

AppEvents& AppEvents::instance() {
    static AppEvents events;
    return events;
}

}  // namespace hv
