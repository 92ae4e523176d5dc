// Checks written JSON values against the types of the protocol's meta model (structures,
// enumerations, aliases), so that the tests of every record the server writes can show it
// conforms. One value outside the model is accepted: clients other than Visual Studio Code get
// the range of a hover and the origin of a definition in the offset form, whose lines are
// 4294967295; only there, and only as a line, does a uinteger take that value.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/list.h"
#include "core/map.h"
#include "support/json/json_mapping.h"
#include "support/json/json_test_support.h"

namespace testing_support {

// Checks JSON values against the types of the meta model (structures, enumerations, aliases).
class MetaModel {
public:
    explicit MetaModel(const core::Var& model) {
        if (!model.isMap()) return;  // every check then reports the unknown type
        for (const char* section : {"structures", "enumerations", "typeAliases"}) {
            const core::List list = cast(model, section).list;
            for (uint32_t i = 0; i < list.size(); ++i) {
                const core::Map entry = asMap(list[int32_t(i)]);
                m_types[entry.get("name").toString().toStdString()] = {section, entry};
            }
        }
    }

    // Empty when `value` conforms to the named type; otherwise where and why it does not.
    std::string check(const core::Var& value, const std::string& typeName) const {
        return checkReference(value, typeName, "");
    }

private:
    struct Entry {
        std::string section;
        core::Map definition;
    };
    struct ListHolder {
        core::List list;
    };
    static ListHolder cast(const core::Var& map, const char* key) {
        return {support::JSON::details::listOf(asMap(map).get(key))};
    }
    static core::Map asMap(const core::Var& value) { return support::JSON::details::mapOf(value); }
    static core::List asList(const core::Var& value) { return support::JSON::details::listOf(value); }
    static std::string str(const core::Var& value) { return value.toString().toStdString(); }

    // The line of the offset form of ranges, larger than any uinteger.
    static constexpr uint64_t kOffsetFormLine = 4294967295u;

    // Whether the member `member` of a structure `name` may hold a range in the offset form.
    static bool takesOffsetRanges(const std::string& name, const std::string& member) {
        return (name == "Hover" && member == "range") || (name == "LocationLink" && member == "originSelectionRange");
    }

    std::string checkReference(const core::Var& value, const std::string& name, const std::string& at,
                               bool offsetForm = false) const {
        if (name == "LSPAny") return "";
        const auto found = m_types.find(name);
        if (found == m_types.end()) return at + ": unknown type " + name;
        const Entry& entry = found->second;
        if (entry.section == "typeAliases") return checkType(value, asMap(entry.definition.get("type")), at);
        if (entry.section == "enumerations") {
            const core::List values = asList(entry.definition.get("values"));
            for (uint32_t i = 0; i < values.size(); ++i)
                if (asMap(values[int32_t(i)]).get("value") == value) return "";
            return at + ": " + str(value) + " is no " + name;
        }
        return checkProperties(value, entry.definition, name, at, offsetForm);
    }

    // The properties of a structure, with those of the structures it extends or mixes in.
    void collect(const core::Map& structure, std::map<std::string, core::Map>& properties) const {
        for (const char* inherited : {"extends", "mixins"}) {
            if (!structure.hasKey(inherited)) continue;
            const core::List bases = asList(structure.get(inherited));
            for (uint32_t i = 0; i < bases.size(); ++i)
                collect(m_types.at(str(asMap(bases[int32_t(i)]).get("name"))).definition, properties);
        }
        const core::List own = asList(structure.get("properties"));
        for (uint32_t i = 0; i < own.size(); ++i) {
            const core::Map property = asMap(own[int32_t(i)]);
            properties[str(property.get("name"))] = property;
        }
    }

    std::string checkProperties(const core::Var& value, const core::Map& structure, const std::string& name,
                                const std::string& at, bool offsetForm = false) const {
        if (!value.isMap()) return at + ": not an object for " + name;
        std::map<std::string, core::Map> properties;
        collect(structure, properties);
        const core::Map object = asMap(value);
        std::string problem;
        object.forEach([&](const core::Map::Key& key, const core::Var&) {
            std::string member = core::Map::keyToString(key).toStdString();  // written in quotes
            if (member.size() >= 2 && member.front() == '"') member = member.substr(1, member.size() - 2);
            if (!properties.count(member)) problem = at + "." + member + ": not a member of " + name;
            return problem.empty();
        });
        if (!problem.empty()) return problem;
        for (const auto& [member, property] : properties) {
            const bool optional = property.hasKey("optional") && property.get("optional").toBool();
            if (!object.hasKey(member.c_str())) {
                if (!optional) return at + "." + member + ": required member of " + name + " missing";
                continue;
            }
            // The offset form reaches the lines of the range's positions, and nothing else.
            const bool offsetLines = takesOffsetRanges(name, member) ||
                                     (offsetForm && (name == "Range" || (name == "Position" && member == "line")));
            problem = checkType(object.get(member.c_str()), asMap(property.get("type")), at + "." + member,
                                offsetLines);
            if (!problem.empty()) return problem;
        }
        return "";
    }

    std::string checkType(const core::Var& value, const core::Map& type, const std::string& at,
                          bool offsetForm = false) const {
        const std::string kind = str(type.get("kind"));
        if (kind == "base") {
            const std::string base = str(type.get("name"));
            bool fits = false;
            if (base == "boolean") fits = value.isBool();
            else if (base == "string" || base == "DocumentUri" || base == "URI") fits = value.isString();
            else if (base == "integer") {
                // -2^31 to 2^31 - 1, as the protocol defines it.
                if (value.isSignedInteger()) {
                    const int64_t number = core::cast::to<int64_t>(value, false);
                    fits = number >= -2147483648LL && number <= 2147483647;
                } else if (value.isUnsignedInteger()) {
                    fits = core::cast::to<uint64_t>(value, false) <= 2147483647u;
                }
            } else if (base == "uinteger") {
                // 0 to 2^31 - 1, as the protocol defines it.
                if (value.isSignedInteger()) {
                    const int64_t number = core::cast::to<int64_t>(value, false);
                    fits = number >= 0 && (number <= 2147483647 || (offsetForm && number == int64_t{kOffsetFormLine}));
                } else if (value.isUnsignedInteger()) {
                    const uint64_t number = core::cast::to<uint64_t>(value, false);
                    fits = number <= 2147483647u || (offsetForm && number == kOffsetFormLine);
                }
            }
            else if (base == "null") fits = value.isObject();
            return fits ? "" : at + ": not a " + base;
        }
        if (kind == "reference") return checkReference(value, str(type.get("name")), at, offsetForm);
        if (kind == "array") {
            if (!value.isList()) return at + ": not an array";
            const core::List list = asList(value);
            for (uint32_t i = 0; i < list.size(); ++i) {
                const std::string problem =
                    checkType(list[int32_t(i)], asMap(type.get("element")), at + "[" + std::to_string(i) + "]");
                if (!problem.empty()) return problem;
            }
            return "";
        }
        if (kind == "or") {
            const core::List items = asList(type.get("items"));
            std::string problems;
            for (uint32_t i = 0; i < items.size(); ++i) {
                const std::string problem = checkType(value, asMap(items[int32_t(i)]), at);
                if (problem.empty()) return "";
                problems += " | " + problem;
            }
            return at + ": no alternative fits" + problems;
        }
        if (kind == "map") {
            // An object whose member names are data (URIs, ids): every member's value is checked.
            if (!value.isMap()) return at + ": not an object";
            std::string problem;
            asMap(value).forEach([&](const core::Map::Key& key, const core::Var& member) {
                problem = checkType(member, asMap(type.get("value")), at + "[" + core::Map::keyToString(key).toStdString() + "]");
                return problem.empty();
            });
            return problem;
        }
        if (kind == "literal") return checkProperties(value, asMap(type.get("value")), "literal", at);
        if (kind == "stringLiteral") return value == type.get("value") ? "" : at + ": not the literal";
        return at + ": kind " + kind + " not checked";
    }

    std::map<std::string, Entry> m_types;
};

inline const MetaModel& metaModel() {
    static const MetaModel model = [] {
        std::ifstream file(std::string(KESTRO_TEST_DATA_DIR) + "/lsp/metaModel.json", std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        return MetaModel(json(content.str().c_str()));
    }();
    return model;
}

}  // namespace testing_support
