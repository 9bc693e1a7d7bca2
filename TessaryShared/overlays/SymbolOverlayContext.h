// What every overlay layer works with, as its host canvas gives it: the
// symbol, how it is rendered, where it lies in the overlay, and the window's
// undo manager.
#pragma once

#include "TessaryShared/drawmodel/OverlayDocument.h"
#include "TessaryShared/rendering/RenderingModel.h"

#include "platform/app/UndoManager.h"
#include "platform/geometry/GkPath.h"

namespace TessaryShared {

// The coordinate space in which the rotation anchor's drag reads its
// locations: the overlay names itself so, and its host's symbol-to-view
// transform maps into it.
namespace CoordinateSpaceConstants {
inline constexpr const char *rotationAnchorDrag = "TSSHRotationAnchorDrag";
} // namespace CoordinateSpaceConstants

struct SymbolOverlayContext {
    OverlayDocument document;
    RenderingModel renderingModel;
    // Symbol coordinates to the overlay's own.
    GkAffineTransform transform = GkAffineTransformIdentity;
    SymbolRenderingMetrics metrics;
    // The window's; none registers no undo steps.
    Platform::UndoManager *undoManager = nullptr;
};

} // namespace TessaryShared
