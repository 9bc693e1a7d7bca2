/*
 * Makes a request with a random UUID, so that requests with the same action still differ.
 */
#include "TessaryShared/animation/SymbolAnimationRequest.h"

#include "platform/support/Uuid.h"

namespace TessaryShared {

SymbolAnimationRequest::SymbolAnimationRequest(Action action)
    : id(Platform::Uuid::random().uuidString()), action(std::move(action))
{
}

} // namespace TessaryShared
