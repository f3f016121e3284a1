#include "Appearance.h"

namespace Appearance {

std::string_view editorSkin(bool dark) {
    // moono-dark is our own skin, built over moono-lisa when the ckeditor folder is laid out.
    return dark ? "moono-dark" : "moono-lisa";
}

} // namespace Appearance
