#pragma once

#include <string>

#include "engine/core/Event.h"
#include "vorn/core/Manager.h"
#include "vorn/core/Service.h"
#include "vorn/localization/Language.h"

namespace Vorn {

// One platform's way of telling the player's system language.
class LangDefinerService : public Service {
public:
    virtual Language GetLanguage() = 0;
};

// Asks its service for the system language once, when it completes, and announces it.
class LangDefiner : public Manager {
public:
    static LangDefiner* instance;
    static LangDefinerService* service() { return service_; }

    engine::Event<Language> _onLanguageDefined;

    std::string managerName() const override { return "Vorn System Language"; }

    static void ResetForTests();

protected:
    void OnInitialized() override;
    void OnDestroyed() override;

private:
    static LangDefinerService* service_;
};

// A language fixed by the scene; works everywhere and completes at once.
class ConstantLanguage_LangDefinerService : public LangDefinerService {
public:
    Language _selectedLanguage = Language::EN;

    ConstantLanguage_LangDefinerService() = default;
    explicit ConstantLanguage_LangDefinerService(Language language) : _selectedLanguage(language) {}

    bool supported() const override { return true; }
    void Initialize() override { InitCompleted(); }
    Language GetLanguage() override { return _selectedLanguage; }
};

}  // namespace Vorn
