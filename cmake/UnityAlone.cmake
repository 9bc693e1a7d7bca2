# Files of the batched components (tessary_unity in cmake/TessaryCompiling.cmake)
# that compile alone, each beside the file of its component that it cannot
# share a batch with: a batch is one file, where two files' internal helpers of
# one name are one definition defined twice, or one overload set that can
# change which of them a call picks. Of each such pair one file is here.
# Paths are under the source tree.
set(TESSARY_UNITY_ALONE
  # label(): FontUpdateSheet.cpp has one with other parameters.
  Tessary/fonts/WhatsNewWindow.cpp
  # imageSide: ProofSheetView.cpp has one too.
  Tessary/shell/templatesheets/TemplateValidationSheet.cpp
  # steadySeconds(): SymbolView.cpp has the same.
  TessaryShared/views/AnimationClock.cpp
  # accentColor(): RenderingModePreview.cpp has the same.
  TessaryShared/views/SymbolPreviews.cpp
  # text(): AnnotationCanvas.cpp has the same.
  TessaryShared/editor/AnnotationList.cpp
  TessaryShared/editor/AnnotationOutlineViewController.cpp
  TessaryShared/editor/LayerForm.cpp
  # text() and isDrawPreset(): AnnotationCanvas.cpp has both.
  TessaryShared/editor/OutlineCommands.cpp
  # tagOf(): AnimationOptionsForm.cpp has the same template.
  TessaryShared/inspector/AnimationOptionsPopover.cpp
  # isMaster(): SymbolOverlayViewModel.cpp has the same; toggle():
  # SymbolOverlayMenuView.cpp has one with other parameters.
  TessaryShared/overlays/RailRoadTieEditorToolbar.cpp
  # isInvertible(): RailRoadTieEditor.cpp has the same.
  TessaryShared/overlays/RotationAnchorSnapping.cpp
  # paintDiamond(): OverlayImages.cpp has one with other parameters.
  TessaryShared/overlays/RailRoadTieView.cpp
  # translated(): RotationAnchorView.cpp has the same.
  TessaryShared/overlays/SymbolOverlayMenuView.cpp
  TessaryShared/overlays/TieContextMenu.cpp
)
