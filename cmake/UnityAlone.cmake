# Files of the batched components and test programs (tessary_unity in
# cmake/TessaryCompiling.cmake)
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
  # The test programs' files.
  # first: CollectionsIndexTests.cpp has one too
  Tessary/tests/app-library/CollectionsTests.cpp
  # widgetApplication: DrawGuideEditingTests.cpp has one too
  Tessary/tests/app-views/LocalizedSymbolViewTests.cpp
  # widgetApplication: DrawGuideEditingTests.cpp has one too
  Tessary/tests/app-views/SymbolIconTests.cpp
  # inf: AnimatingModelTests.cpp has one too
  TessaryShared/tests/animation/BounceScaleTests.cpp
  # animateOf(): DrawAnimatorTests.cpp has the same template.
  TessaryShared/tests/animation/DrawTimingTests.cpp
  # inf: SymbolAnimationSpecTests.cpp has one too
  TessaryShared/tests/animation/VariableColorTests.cpp
  # inf: SymbolAnimationSpecTests.cpp has one too
  TessaryShared/tests/animation/WiggleRotateTests.cpp
  # inf: PropertyRecipeTests.cpp has one too
  TessaryShared/tests/animationvalues/ValueAnimationTests.cpp
  # drawing(): AnnotationTests.cpp has one too
  TessaryShared/tests/annotation/BridgeTests.cpp
  # drawing(): AnnotationTests.cpp has one too
  TessaryShared/tests/annotation/ClipStrokeExportTests.cpp
  # add(): ConstructedShapeTests.cpp has the same.
  TessaryShared/tests/annotation/LayerTreeJSONTests.cpp
  # add(): ConstructedShapeTests.cpp has the same.
  TessaryShared/tests/annotation/LayerTreeTests.cpp
  # drawing(): AnnotationTests.cpp has one too
  TessaryShared/tests/annotation/OutgoingLayerSetsTests.cpp
  # basic_json: AnnotationJSONTests.cpp has one too
  TessaryShared/tests/annotation/SelectionTests.cpp
  # Tree: SelectionTests.cpp has one too
  TessaryShared/tests/annotation/TreeTests.cpp
  # read(): AnnotationJSONTests.cpp has one too
  TessaryShared/tests/annotation/UnifiedLayerInfoTests.cpp
  # fixtures: CryptonTests.cpp has one too
  TessaryShared/tests/catalogue/FontFileTablesTests.cpp
  # fixtures: CryptonTests.cpp has one too
  TessaryShared/tests/catalogue/FontPackTests.cpp
  # fixtures: CryptonTests.cpp has one too
  TessaryShared/tests/catalogue/SymbolFontReaderTests.cpp
  # operation(): DrawingTests.cpp has one too
  TessaryShared/tests/drawing/ImagesTests.cpp
  # regularOnlyMessage: AttachmentAndQueryTests.cpp has one too
  TessaryShared/tests/drawmodel/TieEditTests.cpp
  # widgets: AnnotationListTests.cpp has one too
  TessaryShared/tests/editor/BadInputTests.cpp
  # widgets: AnnotationListTests.cpp has one too
  TessaryShared/tests/editor/ThumbnailTests.cpp
  # widgets: AnnotationListTests.cpp has one too
  TessaryShared/tests/editor/ToggleBarTests.cpp
  # widgets: AnnotationCanvasTests.cpp has one too
  TessaryShared/tests/editor/canvas/EditingCanvasTests.cpp
  # widgets: AnnotationCanvasTests.cpp has one too
  TessaryShared/tests/editor/canvas/OutlineDropTests.cpp
  # widgets: AnnotationCanvasTests.cpp has one too
  TessaryShared/tests/editor/canvas/OutlineTests.cpp
  # red: BadgeAnnotationTests.cpp has one too
  TessaryShared/tests/generators/BadgedSymbolTests.cpp
  # red: BadgeAnnotationTests.cpp has one too
  TessaryShared/tests/generators/EnclosedSymbolTests.cpp
  # red: BadgeAnnotationTests.cpp has one too
  TessaryShared/tests/generators/EnclosureGeneratorTests.cpp
  # red: BadgeAnnotationTests.cpp has one too
  TessaryShared/tests/generators/SlashAnnotationTests.cpp
  # red: SlashAnnotationTests.cpp has one too
  TessaryShared/tests/generators/SlashedSymbolTests.cpp
  # widgetApplication: ProofSheetTests.cpp has one too
  TessaryShared/tests/inspector/RenderingInspectorTests.cpp
  # widgetApplication: AnimationInspectorTests.cpp has one too
  TessaryShared/tests/inspector/animation/PreviewsAndClockTests.cpp
  # widgetApplication: AnimationInspectorTests.cpp has one too
  TessaryShared/tests/inspector/animation/WiggleAndDefaultsTests.cpp
  # widgetApplication: OverlayWidgetTests.cpp has one too
  TessaryShared/tests/overlays/SymbolOverlayViewModelTests.cpp
  # Editing: the names an earlier file of its batch brings in with `using`
  # make the one OverlayFixtures.h uses ambiguous.
  TessaryShared/tests/overlays/TieEditorContextTests.cpp
  # widgetApplication: TieEditorDrawModelTests.cpp has one too
  TessaryShared/tests/overlays/tie-editor/TieEditorWidgetTests.cpp
  # widgetApplication: TieEditorDrawModelTests.cpp has one too
  TessaryShared/tests/overlays/tie-editor/TieLinkingTests.cpp
  # widgetApplication: TieEditorDrawModelTests.cpp has one too
  TessaryShared/tests/overlays/tie-editor/TieViewRenderTests.cpp
  # regular100: RenderersTests.cpp has one too
  TessaryShared/tests/rendering/RenderingModelTests.cpp
  # A name an earlier file of its batch brings in with `using` changes what
  # the headers it includes mean.
  TessaryShared/tests/templates/TemplateGenerationTests.cpp
  # widgetApplication: BindingTests.cpp has one too
  TessaryShared/tests/views/ColorControlTests.cpp
  # widgetApplication: BindingTests.cpp has one too
  TessaryShared/tests/views/GeometryViewModifiersTests.cpp
  # widgetApplication: BindingTests.cpp has one too
  TessaryShared/tests/views/LayerModePickerTests.cpp
  # widgetApplication: BindingTests.cpp has one too
  TessaryShared/tests/views/LayoutGuidesTests.cpp
  # widgetApplication: BindingTests.cpp has one too
  TessaryShared/tests/views/PercentageEditorTests.cpp
  # widgetApplication: BindingTests.cpp has one too
  TessaryShared/tests/views/SymbolViewTests.cpp
  # parse(): AnnotationStoreTests.cpp has one too
  VexillaLib/tests/layers/LayerInfoTests.cpp
  # parse(): AnnotationStoreTests.cpp has one too
  VexillaLib/tests/layers/LayerTreeTests.cpp
  # kf(): KeyframeStoreTests.cpp has one too
  VexillaLib/tests/paths/KeyframeTests.cpp
  # Cubic: the names an earlier file of its batch brings in with `using` make
  # the one PathCommand.h uses ambiguous.
  VexillaLib/tests/paths/PathMeasurementTests.cpp
  # kf(): KeyframeStoreTests.cpp has one too
  VexillaLib/tests/paths/PathTests.cpp
  # Cubic: as for PathMeasurementTests.cpp.
  VexillaLib/tests/paths/RawPathTests.cpp
  # RawClipStrokeKeyframeFlags: an earlier file's `using` names change which
  # conversion OptionSet.h picks.
  VexillaLib/tests/stroke/PathClippingTests.cpp
  # An earlier file's `using` names change which constructor of ClipStroke.h
  # a call picks.
  VexillaLib/tests/stroke/TransformOptionsTests.cpp
  # threeSquares(): GlyphExportTests.cpp has one too
  VexillaLib/tests/symbols/GlyphTests.cpp
  # Weight: TemplateValidationTests.cpp has one too
  VexillaLib/tests/templates/ValidationResultTests.cpp
  # elements(): an earlier file's overload makes PathTestSupport.h's call
  # ambiguous.
  platform/tests/GkPathTests.cpp
  # kNaN: ConversionTests.cpp has one too
  platform/tests/PathOpsTests.cpp
  # Platform: an alias of its own, which names of the catalogue's headers
  # that follow it in a batch would mean.
  TessaryShared/tests/catalogue/AvailabilityTests.cpp
  # TempFolder: CatalogueIndexTests.cpp has one of its own.
  TessaryShared/tests/catalogue/CatalogueValuesTests.cpp
)
