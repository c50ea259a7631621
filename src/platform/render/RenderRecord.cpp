/*
 * Creates and destroys render records where LayerCache is complete, as unique_ptr's deleter
 * requires.
 */
#include "platform/render/RenderRecord.h"

#include "platform/render/LayerCache.h"

namespace platform {

RenderRecord::RenderRecord() = default;

RenderRecord::~RenderRecord() = default;

}  // namespace platform
