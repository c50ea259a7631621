#pragma once
// Turns parsed symbol definitions into display objects: the symbol's kind (or its bound
// class), its drawing, its children with their names and transforms, and for animated clips
// an AuthoredTimeline that places children frame by frame.

#include <memory>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/library/SymbolDefinition.h"

namespace platform {

class SymbolBuilder {
public:
    // A built instance: the bound class when there is one, else the class of the symbol's
    // kind. Null when there is neither a class nor a definition.
    [[nodiscard]] static DisplayObjectPtr instantiate(std::string_view name,
                                                      const std::shared_ptr<const SymbolDefinition>& def);
    // Builds the symbol's content into an object that already exists.
    static void buildInto(DisplayObject& target, const std::shared_ptr<const SymbolDefinition>& def);
    // One element (instance, drawing, text, image or container), named and placed.
    [[nodiscard]] static DisplayObjectPtr buildElement(const ElementDef& element);
    // Sets the properties present in a (a and b present: the value a fraction t towards b).
    static void applyProps(DisplayObject& target, const ElementProps& a, const ElementProps* b = nullptr,
                           double t = 0.0);
};

}  // namespace platform
