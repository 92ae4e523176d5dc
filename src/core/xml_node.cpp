// core::XMLNode: record access, equality and the XML text of a node or an attribute.
#include "core/xml_node.h"

#include <sstream>

#include "core/impl/xml_node_props.h"

namespace core {
namespace {

// The entity references of an attribute value, as the XML library writes them.
struct Entity {
    char character;
    const char* reference;
};
constexpr Entity kAttributeEntities[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};

void writeAttributeValue(std::ostream& out, const char* value) {
    for (const char* p = value; *p != 0; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        const Entity* entity = nullptr;
        for (const Entity& candidate : kAttributeEntities) {
            if (candidate.character == *p) entity = &candidate;
        }
        if (entity != nullptr) {
            out << entity->reference;
        } else if (byte < 32 && byte != '\t') {
            // Control bytes become a two-digit decimal character reference; a tab stays as it is.
            out << "&#" << static_cast<char>('0' + byte / 10) << static_cast<char>('0' + byte % 10) << ';';
        } else {
            out.put(*p);
        }
    }
}

void writeAttribute(std::ostream& out, const pugi::xml_attribute& attribute, uint32_t flags) {
    const char* name = attribute.name();
    out << (*name != 0 ? name : ":anonymous") << "=\"";
    if ((flags & pugi::format_no_escapes) != 0) {
        out << attribute.value();
    } else {
        writeAttributeValue(out, attribute.value());
    }
    out << '"';
}

}  // namespace

XMLNode::INTERNAL_PROPS& XMLNode::props() {
    if (!m_props) m_props = std::make_shared<INTERNAL_PROPS>();
    return *m_props;
}

const XMLNode::INTERNAL_PROPS& XMLNode::props() const {
    // Creating the record here would write to a handle that other threads may be reading; an
    // empty record reads the same.
    static const INTERNAL_PROPS empty;
    return m_props ? *m_props : empty;
}

bool XMLNode::operator==(const XMLNode& other) const {
    const INTERNAL_PROPS& mine = props();
    const INTERNAL_PROPS& theirs = other.props();
    return mine.document == theirs.document && mine.isAttribute == theirs.isAttribute && mine.node == theirs.node &&
           mine.attribute == theirs.attribute;
}

String XMLNode::toString(const String& indent, uint32_t flags) const {
    if (!m_props || !m_props->document) return String();
    const INTERNAL_PROPS& record = *m_props;
    std::ostringstream out;
    if (record.isAttribute) {
        writeAttribute(out, record.attribute, flags);
    } else if (record.node == record.document->root()) {
        record.document->save(out, indent.data(), flags, pugi::encoding_utf8);
    } else {
        record.node.print(out, indent.data(), flags, pugi::encoding_auto, 0);
    }
    return String(out.str());
}

}  // namespace core
