// The declaration of the engine class `nfc_device`, one NFC device (a tag) that the NFC service
// found: its state, identifier, technologies and all its data as a JSON text, the block count of a
// sector and the bytes of a block, and the global event of an error. The engine hands devices out
// through `nfc`'s discovery event, so the class is sealed. Two former properties stay as removed
// names that point to the JSON text.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kJsonEncNfcDataDoc[] =
    "All the data of the device as a JSON text. Each technology of the tech list is represented in an array for "
    "the device, and the data specific to that technology are broken down further as suits the data and their "
    "format:\n\n"
    ".. sourcecode:: json\n\n"
    "  {\n"
    "    \"id\": \"04A2E1B2C35E80\",\n"
    "    \"tech_list\": [\n"
    "      {\n"
    "        \"tech\": \"MifareUltralight\",\n"
    "        \"type\": \"ultralight_c\",\n"
    "        \"memory_pages\": [\n"
    "          {\"00-03\": \"04A2E1C7B2C35E80BD480000E1103E00\"},\n"
    "          {\"04-07\": \"0313D1010F5402656E48656C6C6F2C20\"},\n"
    "          {\"08-0B\": \"776F726C6421FE000000000000000000\"},\n"
    "          {\"0C-0F\": \"00000000000000000000000000000000\"},\n"
    "          {\"10-13\": \"00000000000000000000000000000000\"},\n"
    "          {\"14-17\": \"00000000000000000000000000000000\"},\n"
    "          {\"18-1B\": \"00000000000000000000000000000000\"},\n"
    "          {\"1C-1F\": \"00000000000000000000000000000000\"},\n"
    "          {\"20-23\": \"00000000000000000000000000000000\"},\n"
    "          {\"24-27\": \"00000000000000000000000000000000\"},\n"
    "          {\"28-2B\": \"000000000000000000000000000000BD\"}\n"
    "        ]\n"
    "      },\n"
    "      {\n"
    "        \"tech\": \"NfcA\",\n"
    "        \"sak\": 0,\n"
    "        \"atqa\": \"4400\"\n"
    "      },\n"
    "      {\n"
    "        \"tech\": \"NDEF\",\n"
    "        \"ndef_messages\": [\n"
    "          {\n"
    "            \"ndef_records\": [\n"
    "              {\"mimeType\": \"text/plain\", \"string\": \"Hello, world!\"}\n"
    "            ]\n"
    "          }\n"
    "        ]\n"
    "      }\n"
    "    ]\n"
    "  }";

constexpr MethodDecl kNfcDeviceMethods[] = {
    {.name = "get_block_count_for_sector", .result = "int32", .arguments = {{"int32", "sector_idx"}}},
    {.name = "get_block_bytes", .result = "data", .arguments = {{"int32", "sector_idx"}, {"int32", "block_idx"}}},
};

constexpr MethodDecl kNfcDeviceEvents[] = {
    {.name = "on_nfc_device_error", .result = "void", .arguments = {{"nfc_device", "device"}, {"string", "message"}},
     .vTableOffset = 32},
};

constexpr PropertyDecl kNfcDeviceProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "tag_id", .type = "data", .offset = 280, .flags = PropertyFlag::ReadOnly},
    {.name = "tech_list", .type = "list", .offset = 304, .flags = PropertyFlag::ReadOnly},
    {.name = "json_enc_nfc_data", .type = "string", .offset = 320, .flags = PropertyFlag::ReadOnly,
     .documentation = kJsonEncNfcDataDoc},
    {.name = "demo_string", .type = "void", .removal = "in Talvo.5 use json_enc_nfc_data"},
    {.name = "sector_count", .type = "void",
     .removal = "in Talvo.5 see sector_count value in json_enc_nfc_data for MifareClassic tags."},
};

constexpr auto state = int32Constant;

constexpr ConstantDecl kNfcDeviceConstants[] = {
    state("unknown", 0),
    state("error", 1),
    state("connected", 2),
};

// The class has no text of its own.
constexpr TypeDecl kNfcDevice{
    .name = "nfc_device",
    .size = 344,
    .alignment = 8,
    .tail = 344,
    .vTableTail = 40,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .properties = kNfcDeviceProperties,
    .constants = kNfcDeviceConstants,
    .methods = kNfcDeviceMethods,
    .events = kNfcDeviceEvents,
};

}  // namespace

constexpr std::span<const TypeDecl> units::nfc_device{&kNfcDevice, 1};

}  // namespace type_library
