// The declaration of the engine class `lite_html`: a 2D visual that renders an HTML document held
// in `text`, loading its images relative to `base_url` and its fonts through `load_font`. It
// reports the loading of its assets and clicks on links through its events, and takes simulated
// mouse input from scripts. The element editing methods of earlier versions remain as removed
// names. Scripts make these objects, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The fields follow the part of visobj; assigning the content or the base folder goes through the
// engine, which lays the document out again.
constexpr PropertyDecl kLiteHtmlProperties[] = {
    {.name = "text", .type = "string", .offset = 736, .flags = PropertyFlag::Setter,
     .documentation = "The content to display in the lite_html object."},
    {.name = "base_url", .type = "string", .offset = 752, .flags = PropertyFlag::Setter,
     .documentation =
         "The base folder in which the object looks for its assets: it is prepended to every image the object "
         "loads. A local folder starts with ``file://``. The path must be a full path: paths relative to the "
         "program's working directory are not supported. End it with a forward slash.\n\n"
         ".. sourcecode:: kestro\n\n"
         "  page.base_url = \"file://\" + program.working_directory + \"html/\"\n"},
    {.name = "dpi", .type = "int32", .offset = 768,
     .documentation =
         "Overrides the dpi used for the object. The default, -1, uses the dpi of the default screen; any value "
         "below zero counts the same, and -1 is used for clarity. Changing the value does not redraw the object "
         "until :k:prop:`text<lite_html.text>` or :k:prop:`base_url<lite_html.base_url>` is set again.\n\n"
         "Default -1"},
    {.name = "state", .type = "uint32", .offset = 772, .flags = PropertyFlag::ReadOnly,
     .documentation = "One of the lite_html state constants:\n\n"
                      "* :k:const:`not_set<lite_html::not_set>`\n"
                      "* :k:const:`loading<lite_html::loading>`\n"
                      "* :k:const:`loaded<lite_html::loaded>`"},
    {.name = "url", .type = "void", .removal = "in 4.18, use :k:prop:`base_url<lite_html.base_url>` instead."},
};

// One text shared by the five removed methods that reach an element by its id, so a change here
// changes the note of all five. It holds just the version, with no replacement to point to, unlike
// the notes of `url` and `calculate_size`, which say what to use instead. A removed method that
// does have a successor needs a note of its own, as `calculate_size` has.
constexpr const char kRemovedElementAccess[] = "in 4.18";

// A removed method is marked differently from a removed property: it keeps its name and argument
// list and carries `kRemoved` in `.attributes` with the explanation in `.note`, while a removed
// property such as `url` has the type void and a `.removal` text. The two parts belong together,
// so a method retired later needs both the attribute and the note. The three `raise_on_mouse_*`
// rows take the same arguments in the same order: x and y as real32 in the object's own
// coordinates, not the screen's, then `mod` as int32. No row here gives a `.vTableOffset`; the
// event rows below do, since each event is tied to a slot.
constexpr MethodDecl kLiteHtmlMethods[] = {
    {.name = "load_font", .result = "string", .arguments = {{"string", "filename"}},
     .documentation =
         "Loads a font by its file name. A font must be loaded so before the document can use it; it is then "
         "referred to by its family name, directly or from CSS. When neither the HTML nor the CSS names a font, "
         "the platform's default font is used.\n\n"
         "Returns the family name of the font when it loads."},
    {.name = "get_title", .result = "string"},
    {.name = "inject_mouse_wheel", .result = "void", .arguments = {{"int32", "delta"}}},
    {.name = "raise_on_mouse_down", .result = "void",
     .arguments = {{"real32", "x", "Local x coordinate on the lite_html object."},
                   {"real32", "y", "Local y coordinate on the lite_html object."},
                   {"int32", "mod"}},
     .documentation = "Send a mouse down event to the lite_html object.  This simulates the mouse event\n"
                      "the lite_html object would receive if the user clicked the mouse down on the\n"
                      "lite_html object."},
    {.name = "raise_on_mouse_move", .result = "void",
     .arguments = {{"real32", "x", "Local x coordinate for the lite_html object."},
                   {"real32", "y", "Local y coordinate for the lite_html object."},
                   {"int32", "mod"}},
     .documentation = "Send a mouse move event to the lite_html object.  This simulates the mouse event\n"
                      "the lite_html object would receive if the user moved the mouse on it."},
    {.name = "raise_on_mouse_up", .result = "void",
     .arguments = {{"real32", "x", "Local x coordinate for the lite_html object."},
                   {"real32", "y", "Local y coordinate for the lite_html object."},
                   {"int32", "mod"}},
     .documentation = "Send a mouse up event to the lite_html object.  This simulates the mouse event\n"
                      "the lite_html object would receive if the user releases the mouse button over\n"
                      "the object."},
    {.name = "set_element_id_contents", .result = "void", .arguments = {{"string", "id"}, {"string", "contents"}},
     .note = kRemovedElementAccess, .attributes = kRemoved},
    {.name = "set_element_id_attribute", .result = "void",
     .arguments = {{"string", "id"}, {"string", "name"}, {"string", "value"}}, .note = kRemovedElementAccess,
     .attributes = kRemoved},
    {.name = "clear_element_id_attribute", .result = "void", .arguments = {{"string", "id"}, {"string", "name"}},
     .note = kRemovedElementAccess, .attributes = kRemoved},
    {.name = "get_element_id_attribute", .result = "void", .arguments = {{"string", "id"}, {"string", "name"}},
     .note = kRemovedElementAccess, .attributes = kRemoved},
    {.name = "get_element_id_attributes", .result = "void", .arguments = {{"string", "id"}},
     .note = kRemovedElementAccess, .attributes = kRemoved},
    {.name = "calculate_size", .result = "void",
     .note = "in 4.4, handle :k:event:`on_progress<lite_html.on_progress>` and "
             ":k:event:`on_complete<lite_html.on_complete>` events and check size there.",
     .attributes = kRemoved},
};

// The first event takes the first slot after visobj's; the slot after it belongs to no event of
// this class, so the others start one slot further on.
constexpr MethodDecl kLiteHtmlEvents[] = {
    {.name = "on_click", .result = "void", .arguments = {{"string", "url"}},
     .documentation =
         "Raised with the URL of a hyperlink inside the document that the user clicked. The URL includes "
         ":k:prop:`base_url<lite_html.base_url>` when one is set. "
         ":k:meth:`raise_on_mouse_down<lite_html.raise_on_mouse_down>`, "
         ":k:meth:`raise_on_mouse_move<lite_html.raise_on_mouse_move>` and "
         ":k:meth:`raise_on_mouse_up<lite_html.raise_on_mouse_up>` trigger it from script as well.",
     .vTableOffset = 224},
    {.name = "on_progress", .result = "void",
     .arguments = {{"string", "url", "The url of the image which has finished loading."},
                   {"uint32", "complete", "How many images have successfully loaded."},
                   {"uint32", "total", "How many images are expected to load."}},
     .documentation =
         "Raised when an asynchronous image load has completed, which may change the rendered size of the "
         "document.\n\n"
         "The total may shrink over time, as images that fail to load are removed from the internal list. An "
         "image already loaded elsewhere in the engine is reported at once, during the first render, when the "
         "total is not known yet: images already in the texture cache therefore report 0/0 for "
         "complete/total.",
     .vTableOffset = 240},
    {.name = "on_complete", .result = "void",
     .documentation =
         "Raised when every asynchronous operation has completed or timed out, which may change the rendered "
         "size of the document.\n\n"
         "Changing, inside the handler, a property that makes the object dirty (its size, its content, its "
         "fonts) raises the event again; setting a property to the value it already has does not.\n\n"
         "At this point the assets are loaded but the object has not been rendered yet: making it visible "
         "shows this frame with all its assets, while the ``raise_on_*`` methods still act on the old layout "
         "until the object has rendered and the positions of its links are recalculated.",
     .vTableOffset = 248},
    {.name = "on_input", .result = "void", .arguments = {{"string", "id"}, {"string", "value"}},
     .documentation = "Never called.", .vTableOffset = 256},
    {.name = "on_error", .result = "void",
     .arguments = {{"uint32", "error_code",
                    "One of the lite_html error constants:\n\n"
                    "* :k:const:`error_none<lite_html::error_none>`\n"
                    "* :k:const:`error_image_failed<lite_html::error_image_failed>`\n"
                    "* :k:const:`error_url_join<lite_html::error_url_join>`\n"
                    "* :k:const:`error_type_unknown<lite_html::error_type_unknown>`"},
                   {"string", "description", "Provides additional detail."}},
     .documentation = "Error events on lite_html objects are not fatal.  The lite_html object will\n"
                      "continue to render everything it can and there is not error\n"
                      ":k:prop:`state<lite_html.state>`.",
     .vTableOffset = 264},
};

// The error codes of on_error and the values of `state`: two families whose values overlap.
constexpr auto value = uint32Constant;
// The constants are made with `uint32Constant` because the places that use them are uint32: the
// `state` property and the `error_code` argument of `on_error`. A number alone does not tell which
// family it belongs to: 1 is `error_image_failed` when it arrives as an error code but `loading`
// when it is read from `state`, and 2 is `error_url_join` or `loaded` in the same way. Just 3,
// `error_type_unknown`, occurs in one family. Names must therefore be chosen by where the value
// came from, and a new value has to be distinct within its own family, not across the table.
constexpr ConstantDecl kLiteHtmlConstants[] = {
    value("error_none", 0),
    value("error_image_failed", 1,
          "An image failed to load for rendering inside the lite_html object.\n\n"
          "The error message will contain the filename of the file."),
    value("error_url_join", 2,
          "Joining :k:prop:`base_url<lite_html.base_url>` with a URL inside :k:prop:`text<lite_html.text>` "
          "failed. The message of :k:event:`on_error<lite_html.on_error>` tells what failed. The error may be "
          "raised several times for the same issue while the object is processed."),
    value("error_type_unknown", 3),
    value("not_set", 0, "No :k:prop:`text<lite_html.text>` has been set, nothing is rendered."),
    value("loading", 1,
          "Image assets are currently loading.  :k:event:`on_progress<lite_html.on_progress>`\n"
          "events will fire until all assets have either loaded, or failed."),
    value("loaded", 2,
          "All assets have loaded or failed to load. :k:event:`on_complete<lite_html.on_complete>` fires "
          "together with the change to this state. In this state the native size is valid. If texture assets "
          "are lost or cleared from the texture cache, the state may go back to "
          ":k:const:`loading<lite_html::loading>` while they reload."),
};

// The numbers here have to agree with the tables above. The last described field, `state`, starts
// at 772 and takes four bytes, so the described fields end at 776; the object goes on to 832, a
// multiple of the alignment (52 times 16), and no row describes the 56 bytes between. The last
// event, `on_error`, has its slot at 264, and one eight-byte slot further gives the `.vTableTail`
// of 272. A field or slot added at the end must be checked against these totals. The initializers
// must stay in the order in which TypeDecl declares its members, as C++ requires of designated
// initializers. The text links members by name, so renaming one means changing it here too.
constexpr TypeDecl kLiteHtml{
    .name = "lite_html",
    .size = 832,
    .alignment = 16,
    .tail = 832,
    .vTableTail = 272,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kLiteHtmlProperties,
    .constants = kLiteHtmlConstants,
    .methods = kLiteHtmlMethods,
    .events = kLiteHtmlEvents,
    .documentation =
        "Renders an HTML document, with its images and fonts.\n\n"
        "Size\n"
        "----\n\n"
        "The native size (:k:prop:`native<visobj.native>`, its width and its height) is the laid-out size of "
        "the HTML document in pixels, which may exceed the visible size. It is not valid when "
        ":k:prop:`text<lite_html.text>` is set, only after :k:event:`on_complete<lite_html.on_complete>` "
        "fires.\n\n"
        "The :k:prop:`size<visobj.size>` property sets the canvas the object draws to. A width or a height "
        "that is given makes the native height, and the height, at least that value, because any background "
        "is drawn at least at the requested size. To fit the object to its document, start with a height of 0 "
        "and take the native height once the document is complete:\n\n"
        ".. sourcecode:: kestro\n\n"
        "  instance lite_html page\n"
        "     .height = 0\n"
        "     .text = \"<p>Hello</p>\"\n"
        "     method on_complete() override\n"
        "        .height = .native_height\n"
        "     end\n"
        "  end\n\n"
        "Clipping\n"
        "--------\n\n"
        "The object must be clipped by the script: it renders every item that intersects its own size, not "
        "its native size. For example, add a child :k:class:`shape<shape>` that is filled, has a stroke width "
        "of 0 and is clipping only, make it the object's :k:prop:`clip_object<visobj.clip_object>`, and redraw "
        "it as the object's rectangle whenever the object is resized:\n\n"
        ".. sourcecode:: kestro\n\n"
        "  instance lite_html page\n"
        "     instance shape mask\n"
        "        .filled = true\n"
        "        .stroke_width = 0\n"
        "        .clipping_only = true\n"
        "     end\n"
        "     .clip_object = .mask\n"
        "     method resize()\n"
        "        .mask.clear()\n"
        "        .mask.do_move(0, 0)\n"
        "        .mask.do_line(.width, 0)\n"
        "        .mask.do_line(.width, .height)\n"
        "        .mask.do_line(0, .height)\n"
        "        .mask.do_close()\n"
        "     end\n"
        "  end\n\n"
        "Events\n"
        "------\n\n"
        "The object consumes the :k:class:`visobj<visobj>` events "
        ":k:event:`on_mouse_down<visobj.on_mouse_down>`, :k:event:`on_mouse_move<visobj.on_mouse_move>`, "
        ":k:event:`on_mouse_up<visobj.on_mouse_up>`, :k:event:`on_touch_down<visobj.on_touch_down>`, "
        ":k:event:`on_touch_move<visobj.on_touch_move>` and :k:event:`on_touch_up<visobj.on_touch_up>`, "
        "whether or not the instance declares them. The engine side of the object receives each of them first; "
        "an instance that declares the event receives it afterwards.\n\n"
        "Reloading assets\n"
        "----------------\n\n"
        "Image assets reload when :k:prop:`base_url<lite_html.base_url>` changes, which may fire "
        ":k:event:`on_progress<lite_html.on_progress>` and :k:event:`on_complete<lite_html.on_complete>` and "
        "change the native size. Assets that raised :k:event:`on_error<lite_html.on_error>` do not reload: to "
        "reload them, set :k:prop:`text<lite_html.text>` again, together with "
        ":k:meth:`io.file_cache_remove<io.file_cache_remove>`.\n\n"
        "CSS font-family\n"
        "---------------\n\n"
        "Fonts loaded with :k:meth:`load_font<lite_html.load_font>` are matched on their family, weight and "
        "style: first exactly; then by the CSS rule for fallback weights, keeping the style; then by that rule, "
        "ignoring the style; then against the system fonts; otherwise not at all. The weight and the style "
        "come from the font's file name (a name that contains the word black means weight 900), not from the "
        "font's metadata.\n\n"
        "A font-family may instead name a loaded font file by its file name and extension (when several loaded "
        "files share the name, the first found is used), or by an absolute or a relative path. Such a font is "
        "used verbatim: the style and weight statements that cascade from that rule are ignored.\n\n"
        "The CSS rule for fallback weights is described with the font-weight property of the CSS fonts "
        "specification.",
};

}  // namespace

// The span holds a pointer and a count and owns nothing; it stays valid because `kLiteHtml` is a
// namespace-scope constant that lives as long as the program, which is also what lets its address
// be used in a constant expression. The count is 1 because the pointer leads to a single object,
// not an array: a second declaration in this unit would need an array to point to, not just a
// larger count. `kLiteHtml` itself is in the unnamed namespace and cannot be named from other
// source files, so this span is how they reach the declaration. The qualified name must already be
// declared in an included header, so renaming the unit means changing both places.
constexpr std::span<const TypeDecl> units::lite_html{&kLiteHtml, 1};

}  // namespace type_library
