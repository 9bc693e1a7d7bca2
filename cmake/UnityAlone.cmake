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
  TessaryShared/annotation/OutgoingLayerSets.cpp
  TessaryShared/annotation/UnifiedLayerInfo.cpp
  VexillaLib/paths/stroke/ClipStrokeClipper.cpp
  VexillaLib/templates/Template.cpp
  VexillaLib/templates/TemplateWriter.cpp
  platform/app/UserDefaults.cpp
  platform/geometry/QtFlatteningBooleanEngine.cpp
  VexillaLib/paths/stroke/MapStroke.cpp
  VexillaLib/paths/stroke/Subpath.cpp
  TessaryShared/animation/DisappearAnimator.cpp
  TessaryShared/generators/Badge.cpp
  TessaryShared/generators/SlashedSymbolConstructor.cpp
  TessaryShared/rendering/SystemColors.cpp
  TessaryShared/animation/MorphalReplaceDrawing.cpp
  TessaryShared/generators/BadgedSymbolConstructor.cpp
  TessaryShared/generators/Enclosure.cpp
  # Mode: AnnotationToCore.cpp has an enum of that name.
  TessaryShared/annotation/OutgoingLayerSets.cpp
  # Keys: UnifiedAnnotationCoding.cpp names other coding keys so.
  TessaryShared/annotation/UnifiedLayerInfo.cpp
  # kSource: ClipStroke.cpp and JoinStroke.cpp have their own.
  VexillaLib/paths/stroke/ClipStrokeClipper.cpp
  VexillaLib/paths/stroke/MapStroke.cpp
  VexillaLib/paths/stroke/Subpath.cpp
  # smallMasters(): SymbolTemplate.cpp has one of another kind.
  VexillaLib/templates/Template.cpp
  # publicScales(): TemplateReader.cpp has the same.
  VexillaLib/templates/TemplateWriter.cpp
  # logger(): UndoManager.cpp has the same.
  platform/app/UserDefaults.cpp
  # kSliverAreaRatio, Frame, frameFor(): CurveBooleanEngine.cpp has the same.
  platform/geometry/QtFlatteningBooleanEngine.cpp
  # effectDuration: AppearAnimator.cpp has its own.
  TessaryShared/animation/DisappearAnimator.cpp
  # layerCount(): MorphalReplaceAnimator.cpp has the same.
  TessaryShared/animation/MorphalReplaceDrawing.cpp
  # badgeTag: AnnotationModifier.cpp has its own; slashTag: SlashAnnotations.cpp.
  TessaryShared/generators/Badge.cpp
  TessaryShared/generators/BadgedSymbolConstructor.cpp
  TessaryShared/generators/SlashedSymbolConstructor.cpp
  # Info: EnclosedSymbolConstructor.cpp names another type so.
  TessaryShared/generators/Enclosure.cpp
  # renderingLog(): ColorNameMapper.cpp has the same.
  TessaryShared/rendering/SystemColors.cpp
)
