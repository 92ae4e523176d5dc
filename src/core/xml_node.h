// core::XMLNode: a handle on one node or one attribute of an XML document; copies share it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/string.h"

namespace core {

class XMLNode {
public:
    // What a handle designates: the document, and the node or the attribute inside it. It holds
    // the XML library's handle types, so it is defined in core/impl/xml_node_props.h, which only
    // the code that attaches documents needs.
    struct INTERNAL_PROPS;

    XMLNode() = default;
    XMLNode(const XMLNode&) = default;
    XMLNode(XMLNode&&) noexcept = default;
    XMLNode& operator=(const XMLNode&) = default;
    XMLNode& operator=(XMLNode&&) noexcept = default;
    ~XMLNode() = default;

    // The handle's record, first creating and storing an empty one when it has none.
    INTERNAL_PROPS& props();
    // The record for reading: the handle's own, or one shared empty record while it has none.
    // It stores nothing, so one handle may be read (compared, printed) from several threads.
    const INTERNAL_PROPS& props() const;

    // Same document, same kind, and the same node and attribute; handles without a record
    // compare as empty records.
    bool operator==(const XMLNode& other) const;

    // The XML text of the node or attribute, written with the indent text and the XML library's
    // format flags; empty when the handle designates nothing.
    String toString(const String& indent, uint32_t flags) const;

private:
    std::shared_ptr<INTERNAL_PROPS> m_props;
};

}  // namespace core
