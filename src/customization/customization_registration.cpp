/*
 * Enters the customisation panel, its part buttons and the two glove components in the engine's
 * registry, each under a text name that matches its class, through one function that takes no
 * arguments.
 */
#include "customization/customization_registration.h"

#include "customization/customization_button.h"
#include "customization/customization_ui_controller.h"
#include "customization/glove_selection_handler.h"
#include "customization/glove_skin_enabler.h"
#include "platform/registry.h"

namespace eng {

void RegisterCustomizationComponents() {
    auto& r = Registry::instance();
    r.Register<CustomizationUIController>("CustomizationUIController");
    r.Register<CustomizationButton>("CustomizationButton");
    r.Register<GloveSelectionHandler>("GloveSelectionHandler");
    r.Register<GloveSkinEnabler>("GloveSkinEnabler");
}

}  // namespace eng
