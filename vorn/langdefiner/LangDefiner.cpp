/*
 * Publishes the manager and its language service when the service completes, then passes the
 * language to listeners and the log.
 */
#include "vorn/langdefiner/LangDefiner.h"

#include "engine/core/Errors.h"
#include "vorn/core/Core.h"

namespace Vorn {

LangDefiner* LangDefiner::instance = nullptr;
LangDefinerService* LangDefiner::service_ = nullptr;

void LangDefiner::ResetForTests() {
    instance = nullptr;
    service_ = nullptr;
}

void LangDefiner::OnInitialized() {
    instance = this;
    // The service list accepts any Service, so the cast checks that the chosen one can tell a
    // language.
    service_ = dynamic_cast<LangDefinerService*>(supportedService());
    if (!service_)
        throw engine::InvalidOperationError(Core::Prefix(managerName()) +
                                            "the supported service tells no language");
    const Language language = service_->GetLanguage();
    _onLanguageDefined.Invoke(language);
    Log("Language defined: " + LanguageName(language));
    Log(Core::Message::Initialized(managerName()));
}

void LangDefiner::OnDestroyed() {
    // A manager that is no longer the current instance must not clear the pointers of the one that
    // replaced it.
    if (instance == this) {
        instance = nullptr;
        service_ = nullptr;
    }
}

}  // namespace Vorn
