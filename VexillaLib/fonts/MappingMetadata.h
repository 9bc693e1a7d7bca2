// The metadata record of a symbol set: the annotations of its symbols by name.
#pragma once

#include "VexillaLib/layers/AnnotationStore.h"

namespace VexillaLib {

struct MappingMetadata {
    AnnotationStore<AnnotationEntry> annotations;
};

} // namespace VexillaLib
