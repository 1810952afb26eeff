/*
 * Fills the label on its own object with this run's contact line, once, on waking; a file loaded
 * afterwards does not change the text.
 */
#include "channel/lxfs.h"

#include <algorithm>
#include <cctype>

#include "channel/net_serve.h"
#include "platform/ui.h"

void LXFS::Awake() {
    auto* label = GetComponent<eng::Text>();
    if (!label) return;
    std::string line;
    if (NetServe::gameConfig) {
        const std::string& contact = NetServe::gameConfig->GetConfigOfChannel().contact_us;
        const bool blank =
            std::all_of(contact.begin(), contact.end(), [](unsigned char c) { return std::isspace(c) != 0; });
        // A contact of nothing but whitespace is shown as the empty text.
        if (!blank) line = contact;
    }
    label->SetText(line);
}

void LXFS::CheckRules(eng::RuleChecker& r) const {
    r.Require(gameObject() && gameObject()->GetComponent<eng::Text>(), "text",
              "needs a Text on the same object to show the contact line");
}
