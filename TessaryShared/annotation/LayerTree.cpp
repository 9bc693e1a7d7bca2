/*
 * Keeps one process-wide identifier source, which scopes swap in and later restore, and which is
 * consulted for each new identifier.
 */
#include "TessaryShared/annotation/LayerTree.h"

#include "platform/support/Uuid.h"

namespace TessaryShared {

namespace {

std::function<std::string()> &installedSource()
{
    static std::function<std::string()> source;
    return source;
}

} // namespace

std::string LayerTreeIDSource::next()
{
    if (const auto &source = installedSource())
        return source();
    return Platform::Uuid::random().uuidString();
}

LayerTreeIDSource::Scope::Scope(std::function<std::string()> source)
    : previous_(std::exchange(installedSource(), std::move(source)))
{
}

// Puts back the source saved at construction, so nested scopes must end in reverse order.
LayerTreeIDSource::Scope::~Scope()
{
    installedSource() = std::move(previous_);
}

} // namespace TessaryShared
