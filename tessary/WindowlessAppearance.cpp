// Built into the export part alone: the export draws without the window
// toolkit's GUI library, so there is no application palette to read. These
// are the answers of a process without a window system, which the
// palette's readers give without a GUI application too; defined here, the
// linker takes none of the palette's readers into the part.
#include "TessaryShared/rendering/SystemColors.h"

namespace TessaryShared {

SystemAppearance SystemAppearance::current() { return withoutWindowSystem(); }

PlatformColor PlatformColor::accentColor() { return PlatformColor(accentWithoutWindowSystem()); }

PlatformColor PlatformColor::textBackgroundColor() { return white(); }

} // namespace TessaryShared
