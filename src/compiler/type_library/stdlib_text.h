// The standard library text "stdlib.k": the rendering of a registry's maps as a source file of
// the language, and the plain form of the documentation markup of deprecation and removal notes.
#pragma once

#include <memory>
#include <string>

#include "compiler/object_model/items.h"
#include "compiler/type_library/type_library.h"

namespace type_library {

// The plain form of a note in documentation markup: roles written as name<target> reduced to
// the name, :code: spans to their text, and the first full stop that ends a line dropped.
std::string stripDocMarkup(std::string text);

// What the text is rendered from: the registry's maps.
struct StdLibSources {
    const object_model::TypeMap& names;  // type names and aliases
    const object_model::TypeMap& types;  // type names only
    const object_model::MethodMultimap& functions;
    const object_model::ConstantMap& constants;
    std::string buildIdentifier;  // shown in the version line
};

// The rendered text and its file token, which holds one declaration token per written item.
using StdLibDocument = TypeLibraryImpl::Rendering;

// Renders the text. Every written item's node becomes its declaration token (a member alias's
// goes into its class's alias tokens, a global instance's into the class's instance token), and
// the deprecation or removal note of every written item is replaced by its plain form, so one set
// of items is rendered once.
StdLibDocument renderStdLib(const StdLibSources& sources);

// The registry's renderer: the engine state's maps with this build's identifier, logged as one
// timed step.
StdLibDocument renderEngineStdLib(const TypeLibraryImpl::EngineMaps& engine);

}  // namespace type_library
