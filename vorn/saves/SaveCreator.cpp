/*
 * Hands the built-in save keys, then the global and caller-supplied ones, to SaveStore's Create
 * with their start values. Saves runs it after loading, when loaded values win, and again during a
 * delete, when the same calls write the defaults back.
 */
#include "vorn/saves/SaveCreator.h"

#include "engine/platform/Clock.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/SaveStore.h"

namespace Vorn {

void SaveCreator::Create(const StartSaveValues* startValues, const SavedParameterKeys* global) {
    using S = SaveStore;
    S::ItemInt::Create(Key_Save::test_count, 0);
    S::ItemBool::Create(Key_Save::ads_enabled, true);
    S::ItemString::Create(Key_Save::last_time,
                          engine::FormatDateTimeInvariant(engine::GetClock().UtcNow()));
    // Saves::OnInitialized looks for this key, not its value, to skip moving times to UTC again.
    S::ItemBool::Create(Key_Save::utc_times, true);
    S::ItemInt::Create(Key_Save::money, 500);
    if (global)
        for (const auto& key : global->SavedKeys()) S::ItemInt::Create(key, 0);
    S::ItemInt::Create(Key_Save::stage, 0);
    S::ItemInt::Create(Key_Save::currentStageIndex, 0);
    if (!startValues) return;
    for (const auto& [key, value] : startValues->ints) S::ItemInt::Create(key, value);
    for (const auto& [key, value] : startValues->floats) S::ItemFloat::Create(key, value);
    for (const auto& [key, value] : startValues->strings) S::ItemString::Create(key, value);
}

}  // namespace Vorn
