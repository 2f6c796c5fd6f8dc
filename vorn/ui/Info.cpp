/*
 * Finds the object's text label on demand and keeps it in a handle; an empty handle triggers a new
 * search.
 */
#include "vorn/ui/Info.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"

namespace Vorn {

engine::Text* Info::text() {
    if (!_text) {
        _text = Object().GetComponent<engine::Text>();
        if (!_text) throw engine::KeyNotFoundError("No text label on '" + Object().Name() + "'");
    }
    return _text.Get();
}

}  // namespace Vorn
