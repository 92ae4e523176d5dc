// The declared `file_dialog`: no properties, the five dialogs with the engine symbols their engine
// functions have (the two image pickers one name in their order), the documented parameters, the
// three events in the slots after stobj's (members, not global events), and the quoted texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks the declared `file_dialog` by comparing its members with literal rows, then its texts and
// its event slots. This helper fetches the class and finds one member by full signature among the
// class's own methods, so something inherited from stobj does not count. The result is null when
// the signature is not declared, which is why the event test asserts on it before reading through
// it. The symbol test fetches the class itself instead, because it also looks at the class's
// getter, properties and constants.
object_model::MethodPtr member(const char* signature) {
    return declared("file_dialog")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// Dialogs carry no attribute, events carry EventDeclaration. The end of each symbol repeats the
// parameters: `Ev` for none, `iiii` for the four int32 of the second open_image, and `RK` before a
// type passed by constant reference.
const MemberRow kFileDialogMembers[] = {
    {"open(string, map)", "void", Visibility::Public, 0, "__ZN6engine11file_dialog4openERK6stringRK3map", ""},
    {"open_image()", "void", Visibility::Public, 0, "__ZN6engine11file_dialog10open_imageEv", ""},
    {"open_image(int32, int32, int32, int32)", "void", Visibility::Public, 0,
     "__ZN6engine11file_dialog10open_imageEiiii", ""},
    {"open_folder(string)", "void", Visibility::Public, 0, "__ZN6engine11file_dialog11open_folderERK6string", ""},
    {"save(string, string, map)", "void", Visibility::Public, 0,
     "__ZN6engine11file_dialog4saveERK6stringRK6stringRK3map", ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine11file_dialog8on_errorERK6string", ""},
    {"on_complete(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine11file_dialog11on_completeERK6string", ""},
    {"on_permission_denied()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine11file_dialog20on_permission_deniedEv", ""},
};

TEST(FileDialog, DeclaresItsDialogsAndEventsWithTheirSymbols) {
    const object_model::ClassPtr dialog = declared("file_dialog");
    for (const MemberRow& row : kFileDialogMembers) class_facts::expectMember(dialog, row);
    EXPECT_EQ(dialog->vTableGetter->engineSymbol, "__ZN6engine11file_dialog25___get_file_dialog_vTableEv");
    EXPECT_TRUE(dialog->properties.empty());
    EXPECT_TRUE(dialog->constants.empty());
    // The overloads are gathered in the order methodsByName yields them and compared as a vector,
    // so their order counts as well as their number. Swapping the two declarations or adding a
    // third picker fails here.
    std::vector<std::string> pickers;
    const auto [first, last] = dialog->methodsByName.equal_range("open_image");
    for (auto it = first; it != last; ++it) pickers.push_back(it->second->getSignature());
    EXPECT_EQ(pickers, (std::vector<std::string>{"open_image()", "open_image(int32, int32, int32, int32)"}));
}

TEST(FileDialog, DocumentsTheFolderHintAndTheFileTypesOfOpen) {
    // One text shared by the first parameter of open, open_folder and save; rewording it for one
    // dialog alone breaks the comparison for that dialog.
    const std::string hint = "Tries to start in this folder, uses closest ancestor if the folder does not exist";
    EXPECT_EQ(member("open(string, map)")->arguments.at(0).documentation, hint);
    EXPECT_EQ(member("open(string, map)")->arguments.at(1).documentation,
              "A map of file types that can be selected. If empty, any type of file can be selected.");
    EXPECT_EQ(member("open_folder(string)")->arguments.at(0).documentation, hint);
    const object_model::MethodPtr save = member("save(string, string, map)");
    EXPECT_EQ(save->arguments.at(0).documentation, hint);
    // Only the folder parameter of save is documented. The file type map has a text in open but
    // none here.
    EXPECT_EQ(save->arguments.at(1).documentation, "");
    EXPECT_EQ(save->arguments.at(2).documentation, "");
    for (const object_model::Argument& argument : member("open_image(int32, int32, int32, int32)")->arguments) {
        EXPECT_EQ(argument.documentation, "") << argument.name;
    }
}

TEST(FileDialog, HasItsEventsInTheSlotsAfterStobjsAndNotGlobally) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_error(string)", 32}, {"on_complete(string)", 40}, {"on_permission_denied()", 48}};
    const object_model::ClassPtr dialog = declared("file_dialog");
    // The two ends pin the whole range. The first event sits at 32, where stobj's table ends, and
    // the last at 48 takes eight bytes, so the class's table must end at 56. An event added after
    // the last one would move that end.
    EXPECT_EQ(slots.front().second, declared("stobj")->vTableTail);
    EXPECT_EQ(slots.back().second + 8, dialog->vTableTail);
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        // Tests for a different object, not for absence: it holds when no global event has this
        // signature and also when the one registered under it is another method.
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    EXPECT_EQ(member("on_error(string)")->arguments.at(0).name, "errString");
    EXPECT_EQ(member("on_complete(string)")->documentation,
              "Raised when the user is finished selecting files from the OS file selection window. If the user has\n"
              "cancelled, filename is an empty string.");
    EXPECT_EQ(dialog->documentation, "Provides a variety of operating system file dialogs.");
}

}  // namespace
