// The record behind core::XMLNode, with the XML library's document and handle types.
#pragma once

#include <memory>
#include <pugixml.hpp>

#include "core/xml_node.h"

namespace core {

struct XMLNode::INTERNAL_PROPS {
    std::shared_ptr<pugi::xml_document> document;  // shared by every record pointing into it
    bool isAttribute = false;                      // designates `attribute` rather than `node`
    pugi::xml_node node;
    pugi::xml_attribute attribute;
};

}  // namespace core
