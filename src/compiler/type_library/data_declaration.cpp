// The declaration of the built-in value type `data`: a byte buffer with encodings, digests, file
// access and a stream position for typed reading and writing (big-endian, and little-endian in
// the `_le` twins), as rows of the declaration tables in registration order.
#include "compiler/type_library/data_declaration.h"

#include "compiler/object_model/items.h"

namespace type_library {
namespace {

// Builds one compile-time row that describes the script type `data`: its layout, its type-number
// constants and its methods. None of the operations runs here; the texts state the contract that
// scripts rely on. The long texts come first because the method rows refer to them by name, while
// short ones stand inside the rows. The reading and writing rows must agree on byte layout:
// write_string of 'abc' gives 00 00 00 03 61 62 63, and read_string expects that same length
// prefix, so one side cannot change alone. The accessor at the end hands out the finished row.
constexpr const char kIsEmptyDoc[] =
    "Returns true if the data object has size 0; otherwise returns false.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " expect_true(d.is_empty())\n"
    " d.append('abc')\n"
    " expect_false(d.is_empty())";
// The mirror of the text for is_empty, so a change to the meaning of emptiness belongs in both. In
// this and the other texts the blank after each opening quote matters: the `::` starts a literal
// block in reStructuredText, and that block lasts only as long as its lines are indented. A line
// without the blank would end the example early and be set as ordinary prose.
constexpr const char kIsNotEmptyDoc[] =
    "Returns false if the data object has size 0; otherwise returns true.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " expect_false(d.is_not_empty())\n"
    " d.append('abc')\n"
    " expect_true(d.is_not_empty())";
// For 'abc' the length is 3 and the last byte is at position 2. The formula length() - 1 has a
// meaning only for a non-empty object; with length 0 there is no last byte, and the result type is
// unsigned. The count is of bytes, not characters, so text with multi-byte UTF-8 sequences counts
// higher than its characters. Reserved space is a separate matter, asked through capacity().
constexpr const char kLengthDoc[] =
    "Returns the number of bytes in the data object.\n"
    "\n"
    "The last byte in the data object is at position length() - 1.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append('abc')\n"
    " expect_equal(3, d.length())";
// The index range is a precondition, and the text promises nothing outside it. For 'abc' the valid
// positions are 0 to 2, so i == 3 is already out of range, and an empty object has no valid
// position at all. The lower bound holds through the uint32 argument type. The 97 in the example
// is the ASCII code of 'a': the method gives the byte's number, not a one-character string.
constexpr const char kUint8AtDoc[] =
    "Returns the uint8 at index position i in the data object.\n"
    "\n"
    "i must be a valid index position in the data array (i.e., 0 <= i < length()).\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d3\n"
    " d3.append('abc')\n"
    " expect_equal(97, d3.uint8_at(0))";
// Documents the reading half of the index operator. Two rows share the name "[]", and they differ
// in their arguments: this one takes just the position and is marked constant, so it is the form
// for an object that may not be modified. Each half has its own text because their results differ,
// a uint8 here and void there.
constexpr const char kIndexReadDoc[] =
    "Returns the uint8 at index position i in the data object.\n"
    "\n"
    "i must be a valid index position in the data array (i.e., 0 <= i < length()).\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d3\n"
    " d3.append('abc')\n"
    " expect_equal(97, d3[0])";
// The writing half receives the new value as a second argument and returns nothing, so no
// reference into the buffer is handed out. In the example the bytes 97, 98, 99 become 65, 98, 99
// and the length stays 3. Writing replaces an existing byte and cannot extend the data: position
// length() is out of range here too, and growth goes through append() or resize().
constexpr const char kIndexWriteDoc[] =
    "Modifies the uint8 at index position i in the data object.\n"
    "\n"
    "i must be a valid index position in the data array (i.e., 0 <= i < length()).\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d3\n"
    " d3.append('abc')\n"
    " d3[0] = 65\n"
    " expect_equal(65, d3[0])";
// Despite the name, the text does not promise a checked access as std::vector::at does in C++: the
// caller has the same duty to stay below length() as with uint8_at() and the operator. The range
// rule is written out in four texts, this one, kUint8AtDoc, kIndexReadDoc and kIndexWriteDoc, so a
// change to it has to reach all four.
constexpr const char kAtDoc[] =
    "Returns the uint8 at index position i in the data object.\n"
    "\n"
    "i must be a valid index position in the data array (i.e., 0 <= i < length()).\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d3\n"
    " d3.append('abc')\n"
    " expect_equal(97, d3.at(0))";
// The row returns void and is not marked constant: the original bytes are replaced, and
// compressed() is the way to keep them. The 277 in the example covers the whole compressed form,
// which by the text for uncompress() includes a four-byte length, leaving 273 bytes of zlib
// stream. The number belongs to that sample text at the default level; another text or level gives
// another length.
constexpr const char kCompressDoc[] =
    "Compresses the data object in place.\n"
    "\n"
    "Compression is using zlib, using zlib's default compression level.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append(lorem_ipsum())\n"
    " d.compress()\n"
    " expect_equal(277, d.length())";
// The length prefix is needed because a zlib stream does not itself record how large its
// uncompressed data is. For the 447 bytes of the example the prefix is 00 00 01 BF, since 447 = 1
// * 256 + 191. Corrupt input costs the caller the original bytes, as the object is emptied in
// place. The method returns nothing, so an empty object afterwards is the only sign, and it looks
// the same as the result of uncompressing empty data.
constexpr const char kUncompressDoc[] =
    "Uncompresses the data object in place. The data object is emptied if the input data was corrupt.\n"
    "\n"
    "The compressed form starts with four bytes holding the length of the uncompressed data in\n"
    "big-endian order (most significant byte first), followed by the zlib stream; prepend these four\n"
    "bytes to zlib data made elsewhere before uncompressing it.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append(lorem_ipsum())\n"
    " d.compress()\n"
    " d.uncompress()\n"
    " expect_equal(447, d.length())";
// The copying twin of compress(): the row is marked constant and returns a new object, which the
// second check of the example shows, where the source still has 447 bytes after the call. Both
// produce the same 277 bytes for the same input, so the result of either can be given to
// uncompress() or to uncompressed(). The two texts repeat the compression settings and should be
// changed together.
constexpr const char kCompressedDoc[] =
    "Returns the compressed data in a new data object.\n"
    "\n"
    "Compression is using zlib, using zlib's default compression level.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append(lorem_ipsum())\n"
    " expect_equal(277, d.compressed().length())\n"
    " expect_equal(447, d.length())";
// Corrupt input is gentler here than with uncompress(): the method is constant, so the source
// keeps its bytes and just the returned object is empty. A caller can therefore test the result
// and fall back to the source. The example runs 447 bytes to 277 and back to 447. The paragraph on
// the four-byte prefix is a word-for-word copy of the one in kUncompressDoc and has to be kept
// equal to it.
constexpr const char kUncompressedDoc[] =
    "Returns the uncompressed data in a new data object.\n"
    "\n"
    "Returns an empty data object if the input data was corrupt.\n"
    "\n"
    "The compressed form starts with four bytes holding the length of the uncompressed data in\n"
    "big-endian order (most significant byte first), followed by the zlib stream; prepend these four\n"
    "bytes to zlib data made elsewhere before uncompressing it.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append(lorem_ipsum())\n"
    " expect_equal(447, d.compressed().uncompressed().length())";
// The row's result is a string and not data, because Base64 output is plain ASCII text. Every
// three bytes become four characters, and a shorter last group is filled up with `=`, so the text
// is about a third longer than the bytes. The example is a round trip: the text is decoded, the
// bytes are uncompressed into a readable string, and encoding the untouched object again must give
// the very same text.
constexpr const char kBase64EncodeDoc[] =
    "Returns a copy of the data object, encoded as Base64.\n"
    "\n"
    "The algorithm used to encode Base64-encoded data is defined in RFC 2045.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d = data.base64_decode('AAAADnicc0ksSdRRSK1IzC3ISS0GACQ+BSY=')\n"
    " expect_equal('Data, examples', d.uncompressed().encode_to_string())\n"
    " expect_equal('AAAADnicc0ksSdRRSK1IzC3ISS0GACQ+BSY=', d.base64_encode())";
// Static, so it is called on the type and builds a new object. The result is data and not string
// because the decoded bytes may be anything, zero bytes and invalid UTF-8 included. Since bad
// characters are skipped, damaged input gives no error, just different or fewer bytes; a caller
// that needs strict input has to check the text beforehand. In the example one group of four
// characters gives three bytes. The argument name in the text must match the one in the method
// row.
constexpr const char kBase64DecodeDoc[] =
    "Returns a decoded copy of the Base64 text dataToDecode.\n"
    "\n"
    "Invalid input is tolerated: invalid characters in the input are skipped, and decoding goes on\n"
    "with the next character.\n"
    "\n"
    "The algorithm used to decode Base64-encoded data is defined in RFC 2045.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d = data.base64_decode('YWJj')\n"
    " expect_equal('abc', d.encode_to_string())";
// Each byte becomes exactly two digits, so the string is twice as long as the data: the bytes 97,
// 98, 99 are 61, 62, 63 in hex and give six characters. An empty object gives an empty string. The
// example compares through lower(), so it would hold for either letter case, and code that
// compares hex text should likewise bring both sides to one case. The static from_hex goes the
// other way.
constexpr const char kToHexDoc[] =
    "Returns a hex encoded copy of the data object. The hex encoding uses the numbers 0-9 and letters A-F.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append('abc')\n"
    " expect_equal('616263', d.to_hex().lower())";
// An encoded byte takes three characters, a percent sign and two hex digits: in the example the
// blank is byte 0x20, so three bytes become five characters. The percent sign is itself outside
// the unchanged set and becomes %25, which is what keeps decoding unambiguous. Slash, question
// mark and ampersand are encoded too, so the method fits a single URL component; applied to a
// whole URL it would also encode the separators.
constexpr const char kToPercentDoc[] =
    "Returns a URI/URL-style percent-encoded copy of the data object.\n"
    "\n"
    "Every character is encoded except the letters a-z and A-Z, the digits 0-9, hyphen, full stop,\n"
    "underscore and tilde.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append('a b')\n"
    " expect_equal('a%20b', d.to_percent_encoding())";
// Decoding never fails, so malformed input cannot be told from the result. The rule that other
// characters pass through covers the plus sign as well: it stays a plus and does not become a
// blank, which matters for text from web forms. 'a%20b' gives the three bytes of 'a b', and %00
// gives a real zero byte, which the note means by keeping every byte. Static, like the other
// decoders that take a string.
constexpr const char kFromPercentDoc[] =
    "Applies percent decoding to dataToDecode, also called URL-decoding, and returns the result.\n"
    "\n"
    "Invalid sequences are accepted: every percent-encoded part is decoded and every other character is\n"
    "passed through as is.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   Unlike :k:class:`string::url_decode <string.url_decode>` it keeps every byte, because the result is\n"
    "   :k:class:`data <data>`.";
constexpr const char kFromCEncodingDoc[] =
    "Applies C-decoding to dataToDecode, also called unescaping, and returns the result.\n"
    "\n"
    "A backslash followed by one of the following is converted to the corresponding binary value:\n"
    "\n"
    "* an octal number;\n"
    "* one of ``'``, ``\"``, `` ` ``, ``?``, ``\\``, ``a``, ``b``, ``f``, ``n``, ``r``, ``t`` and ``v``;\n"
    "* ``x``, ``u`` or ``U`` followed by 2, 4 or 8 hexadecimal digits respectively.\n"
    "\n"
    "For multi-byte sequences it uses little-endian numbers.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   Unlike :k:class:`string::c_decode <string.c_decode>` it keeps every byte, because the result is\n"
    "   :k:class:`data <data>`.";
// The sum is 16 bytes and is returned as a string of 32 hex digits, not as raw bytes. The example
// brings it to upper case before comparing, so it does not depend on the case of the digits. The
// SHA methods return strings as well, whereas the hmac_ methods return data; to compare a keyed
// hash with hex text, pass its result through to_hex() first. The expected value is the well-known
// MD5 test result for 'abc'.
constexpr const char kMd5Doc[] =
    "Returns a MD5 hash sum of the data object.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append('abc')\n"
    " expect_equal('900150983CD24FB0D6963F7D28E17F72', d.md5().upper())";
// The bare bytes are written without a length or header, which the example confirms: three bytes
// in the object, a file size of 3. That differs from write_data(), which puts a 32-bit length
// before the bytes in a stream. The boolean result is the one report of failure that the text
// names, so callers have to look at it. The example deletes its file at the end so that repeated
// runs start alike.
constexpr const char kSaveDataDoc[] =
    "Saves the contents of a data object to a binary file.\n"
    "\n"
    "Returns true on success; false if an error occurs writing the file.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append('abc')\n"
    " expect_true(d.save_data('d13.tmp'))\n"
    " expect_equal(3, io.file_size('d13.tmp'))\n"
    " io.file_delete('d13.tmp')";
// Adds to the end of the file where save_data() stores the object as the file's contents:
// appending the three bytes of 'abc' to a file of three bytes gives six. The text does not say
// that a failed call leaves the file as it was, so after false a caller should not count on the
// old length. The row is marked constant, as the object is just the source of the bytes.
constexpr const char kAppendDataToFileDoc[] =
    "Appends the contents of a data object to a binary file.\n"
    "\n"
    "Returns true on success; false if an error occurs writing the file.";
// Static, and its result is the loaded object itself, so unlike save_data() it has no boolean to
// report a failure. Dropping the cache entry first matters when a file is rewritten and read
// again, as in the example: the load then cannot be answered from an entry cached before the save.
// The link in kLoadDataPortionDoc names this overload by its argument type, string, so a changed
// signature has to be carried over there.
constexpr const char kLoadDataDoc[] =
    "Loads the contents of a binary file into a data object.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append('abc')\n"
    " d.save_data('d14.tmp')\n"
    " expect_equal(io.file_size('d14.tmp'), data.load_data('d14.tmp').length())\n"
    " io.file_delete('d14.tmp')\n"
    "\n"
    ".. note::\n"
    "\n"
    "   The method removes the corresponding cache entry before loading.";
// With a file of 1000 bytes, -150 and -100 resolve to 850 and 900, giving 50 bytes. With one of 30
// bytes, 0 and 100 give 0 and 30, and -100 and 0 give the clamped start and the end, so both load
// all 30. Zero depends on the argument: as to_pos it is the end, so it cannot ask for an empty
// range at the start. Both positions are int32, which limits them to 2147483647 bytes from either
// end.
constexpr const char kLoadDataPortionDoc[] =
    "Loads a portion of a binary file into a data object.\n"
    "\n"
    "A positive :code:`from_pos` or :code:`to_pos` counts from the start of the file; a value beyond the size of\n"
    "the file is clamped to that size, so the result may be shorter than :code:`to_pos` - :code:`from_pos`.\n"
    "A negative value counts back from the end of the file; a value before the start of the file is\n"
    "clamped to the start. A :code:`from_pos` of zero means the start of the file and a :code:`to_pos` of zero\n"
    "its end, so load_data(filename, 0, 0) is the same as\n"
    ":k:meth:`load_data(filename) <data::load_data(string)>`. The result is never padded to the requested range.\n"
    "\n"
    "Examples: ::\n"
    "\n"
    "   data.load_data(filename, 0, 100)     // the first 100 bytes\n"
    "   data.load_data(filename, -100, 0)    // the last 100 bytes\n"
    "   data.load_data(filename, 100, 0)     // all but the first 100 bytes\n"
    "   data.load_data(filename, 0, -100)    // all but the last 100 bytes\n"
    "   data.load_data(filename, 100, -100)  // all but the first and the last 100 bytes\n"
    "   data.load_data(filename, 100, 150)   // 50 bytes from offset 100\n"
    "   data.load_data(filename, -150, -100) // the 50 bytes before the last 100\n"
    "\n"
    ".. note::\n"
    "\n"
    "   When filename is a relative or absolute file path or a URL of the file: protocol, the cache is\n"
    "   bypassed and only the requested part of the file is read; otherwise the whole file is loaded as\n"
    "   usual and the requested portion returned, and the corresponding cache entry is removed first.";
// Valid UTF-8 passes unchanged, while each escaped byte grows to four characters: the bytes 61 FF
// 09 give the letter a, an escape for FF and a plain tab. The backslash is escaped although it is
// printable, because otherwise one in the data could be mistaken for the start of an escape. In
// the source the backslash of the pattern is doubled, since a single one followed by x would begin
// a hex escape and fail to compile.
constexpr const char kEncodeToStringDoc[] =
    "Converts the data to string keeping UTF-8 encoded sequences, and applying\n"
    "C-encoding (:code:`\\xXX`) to bytes that do not comply with UTF-8 or are in range 0x00 .. 0x1f except\n"
    "of 0x09 (tab), 0x0a (lf), and 0x0d (cr), or is 0x5c (backslash) or 0x7f (del)";

// The method rows are positional: name, result, arguments, documentation, removal note,
// attributes, then a slot left null, then visibility. Empty strings hold the places before the
// attributes, so dropping one shifts the later values. Stream rows pass 0 as attributes: even
// reading is not marked constant, since the position belongs to the object. Removed rows leave the
// documentation empty and name their successor in the note, so renaming a read_ or write_ method
// affects its note too. The type numbers skip 12, 18, 21, 25 and 26, so take them from the rows,
// never by counting.
constexpr TypeDecl kData{
    .name = "data",
    .layoutName = "core::Data",
    .size = 24,
    .alignment = 8,
    .tail = 24,  // the tail covers the whole value: tail offset 0
    // A numbering of their own: unsigned integers by width from 2, signed ones from 6.
    .constants = {
        {"var_type_none", "uint32", ValueDecl::ofUnsigned(0)},
        {"var_type_bool", "uint32", ValueDecl::ofUnsigned(1)},
        {"var_type_uint8", "uint32", ValueDecl::ofUnsigned(2)},
        {"var_type_uint16", "uint32", ValueDecl::ofUnsigned(3)},
        {"var_type_uint32", "uint32", ValueDecl::ofUnsigned(4)},
        {"var_type_uint64", "uint32", ValueDecl::ofUnsigned(5)},
        {"var_type_int8", "uint32", ValueDecl::ofUnsigned(6)},
        {"var_type_int16", "uint32", ValueDecl::ofUnsigned(7)},
        {"var_type_int32", "uint32", ValueDecl::ofUnsigned(8)},
        {"var_type_int64", "uint32", ValueDecl::ofUnsigned(9)},
        {"var_type_real32", "uint32", ValueDecl::ofUnsigned(10)},
        {"var_type_real64", "uint32", ValueDecl::ofUnsigned(11)},
        {"var_type_string", "uint32", ValueDecl::ofUnsigned(13)},
        {"var_type_list", "uint32", ValueDecl::ofUnsigned(14)},
        {"var_type_map", "uint32", ValueDecl::ofUnsigned(15)},
        {"var_type_color", "uint32", ValueDecl::ofUnsigned(16)},
        {"var_type_data", "uint32", ValueDecl::ofUnsigned(17)},
        {"var_type_mat4", "uint32", ValueDecl::ofUnsigned(19)},
        {"var_type_quat", "uint32", ValueDecl::ofUnsigned(20)},
        {"var_type_vec2", "uint32", ValueDecl::ofUnsigned(22)},
        {"var_type_vec3", "uint32", ValueDecl::ofUnsigned(23)},
        {"var_type_vec4", "uint32", ValueDecl::ofUnsigned(24)},
        {"var_type_transform", "uint32", ValueDecl::ofUnsigned(27)},
    },
    .methods = {
        // Size, capacity and byte access.
        {"is_empty", "bool", {}, kIsEmptyDoc, "", kConstant},
        {"is_not_empty", "bool", {}, kIsNotEmptyDoc, "", kConstant},
        {"clear", "void"},
        {"length", "uint32", {}, kLengthDoc, "", kConstant},
        {"uint8_at", "uint8", {{"uint32", "i"}}, kUint8AtDoc, "", kConstant},
        {"[]", "uint8", {{"uint32", "i"}}, kIndexReadDoc, "", kConstant | kOperator},
        {"[]", "void", {{"uint32", "i"}, {"uint8", "v"}}, kIndexWriteDoc, "", kOperator},
        {"at", "uint8", {{"uint32", "i"}}, kAtDoc, "", kConstant},
        {"append", "void", {{"uint8", "byte"}}},
        {"append", "void", {{"string", "str"}}},
        {"append", "void", {{"data", "bytes"}}},
        {"capacity", "uint32", {}, "", "", kConstant},
        {"reserve", "void", {{"uint32", "length"}}},
        {"resize", "void", {{"uint32", "length"}}},
        // Prefixes, suffixes and slices.
        {"starts_with", "bool", {{"data", "fragment"}}, "", "", kConstant},
        {"starts_with", "bool", {{"string", "fragment"}}, "", "", kConstant},
        {"ends_with", "bool", {{"data", "fragment"}}, "", "", kConstant},
        {"ends_with", "bool", {{"string", "fragment"}}, "", "", kConstant},
        {"left", "data", {{"uint32", "pos"}}, "", "", kConstant},
        {"mid", "data", {{"uint32", "pos"}}, "", "", kConstant},
        {"mid", "data", {{"uint32", "pos"}, {"uint32", "length"}}, "", "", kConstant},
        {"right", "data", {{"uint32", "length"}}, "", "", kConstant},
        // Compression, text encodings and digests.
        {"compress", "void", {}, kCompressDoc},
        {"uncompress", "void", {}, kUncompressDoc},
        {"compressed", "data", {}, kCompressedDoc, "", kConstant},
        {"uncompressed", "data", {}, kUncompressedDoc, "", kConstant},
        {"base64_encode", "string", {}, kBase64EncodeDoc, "", kConstant},
        {"base64_decode", "data", {{"string", "dataToDecode"}}, kBase64DecodeDoc, "", kStatic},
        {"to_hex", "string", {}, kToHexDoc, "", kConstant},
        {"from_hex", "data", {{"string", "dataToDecode"}}, "", "", kStatic},
        {"to_percent_encoding", "string", {}, kToPercentDoc, "", kConstant},
        {"from_percent_encoding", "data", {{"string", "dataToDecode"}}, kFromPercentDoc, "", kStatic},
        {"from_c_encoding", "data", {{"string", "dataToDecode"}}, kFromCEncodingDoc, "", kStatic},
        {"md5", "string", {}, kMd5Doc, "", kConstant},
        {"sha1", "string", {}, "Returns a SHA1 hash sum of the data object.", "", kConstant},
        {"sha224", "string", {}, "Returns a SHA2-224 hash sum of the data object.", "", kConstant},
        {"sha256", "string", {}, "Returns a SHA2-256 hash sum of the data object.", "", kConstant},
        {"sha384", "string", {}, "Returns a SHA2-384 hash sum of the data object.", "", kConstant},
        {"sha512", "string", {}, "Returns a SHA2-512 hash sum of the data object.", "", kConstant},
        // Files.
        {"save_data", "bool", {{"string", "filename"}}, kSaveDataDoc, "", kConstant},
        {"append_data_to_file", "bool", {{"string", "filename"}}, kAppendDataToFileDoc, "", kConstant},
        {"load_data", "data", {{"string", "filename"}}, kLoadDataDoc, "", kStatic},
        {"load_data", "data", {{"string", "filename"}, {"int32", "from_pos"}, {"int32", "to_pos"}}, kLoadDataPortionDoc,
         "", kStatic},
        // Position of the reading and writing methods.
        {"tell", "uint32", {}, "Returns the position for reading and writing methods", "", 0},
        {"seek", "uint32", {{"uint32", "position"}}, "Sets the position for reading and writing methods", "", 0},
        {"seek_to_start", "void", {}, "Sets the position for reading and writing methods to the beginning of the data", "", 0},
        {"seek_to_end", "uint32", {}, "Sets the position for reading and writing methods to the end of the data", "", 0},
        {"advance", "uint32", {{"int32", "delta"}}, "Shifts the position for reading and writing methods by the specified amount of bytes (Can be negative)", "", 0},
        {"at_end_of_stream", "bool", {}, "Returns true if the position for reading and writing methods is at the end of the data", "", 0},
        // Reading, big-endian then little-endian, then raw bytes.
        {"read_bool", "bool", {}, "Reads bool as a byte (0 means false, everything else - true)", "", 0},
        {"read_int8", "int8", {}, "Reads int8", "", 0},
        {"read_uint8", "uint8", {}, "Reads uint8", "", 0},
        {"read_int16", "int16", {}, "Reads int16 as big-endian", "", 0},
        {"read_uint16", "uint16", {}, "Reads uint16 as big-endian", "", 0},
        {"read_int32", "int32", {}, "Reads int32 (int) as big-endian", "", 0},
        {"read_uint32", "uint32", {}, "Reads uint32 (uint) as big-endian", "", 0},
        {"read_int64", "int64", {}, "Reads int64 as big-endian", "", 0},
        {"read_uint64", "uint64", {}, "Reads uint64 as big-endian", "", 0},
        {"read_real32", "real32", {}, "Reads real32 (float) as big-endian", "", 0},
        {"read_real64", "real64", {}, "Reads real64 (double) as big-endian", "", 0},
        {"read_data", "data", {}, "Reads the data length (as 32bit big-endian uint), then reads the data itself", "", 0},
        {"read_string", "string", {}, "Reads the string length (as 32bit big-endian uint), then reads the string itself", "", 0},
        {"read_color", "color", {}, "Reads R-G-B-A quadruplet as big-endian floats [0.0 .. 1.0]", "", 0},
        {"read_vec2", "vec2", {}, "Reads vec2 as 2 big-endian floats", "", 0},
        {"read_vec3", "vec3", {}, "Reads vec3 as 3 big-endian floats", "", 0},
        {"read_vec4", "vec4", {}, "Reads vec4 as 4 big-endian floats", "", 0},
        {"read_mat4", "mat4", {}, "Reads mat4 as 16 big-endian floats", "", 0},
        {"read_quat", "quat", {}, "Reads quat as 4 big-endian floats", "", 0},
        {"read_transform", "transform", {}, "Reads vec3 translation, quat rotation and vec3 scale as big-endian floats", "", 0},
        {"read_var", "var", {}, "Reads the var type, then reads the var content itself based on the type", "", 0},
        {"read_list", "list", {}, "Reads the list length (as 32bit big-endian uint), then reads the list content itself as vars", "", 0},
        {"read_map", "map", {}, "Reads the map length (as 32bit big-endian uint), then reads the map content itself as pairs of vars", "", 0},
        {"read_int16_le", "int16", {}, "Reads int16 as little-endian", "", 0},
        {"read_uint16_le", "uint16", {}, "Reads uint16 as little-endian", "", 0},
        {"read_int32_le", "int32", {}, "Reads int32 (int) as little-endian", "", 0},
        {"read_uint32_le", "uint32", {}, "Reads uint32 (uint) as little-endian", "", 0},
        {"read_int64_le", "int64", {}, "Reads int64 as little-endian", "", 0},
        {"read_uint64_le", "uint64", {}, "Reads uint64 as little-endian", "", 0},
        {"read_real32_le", "real32", {}, "Reads real32 (float) as little-endian", "", 0},
        {"read_real64_le", "real64", {}, "Reads real64 (double) as little-endian", "", 0},
        {"read_data_le", "data", {}, "Reads the data length (as 32bit little-endian uint), then reads the data itself", "", 0},
        {"read_string_le", "string", {}, "Reads the string length (as 32bit little-endian uint), then reads the string itself", "", 0},
        {"read_color_le", "color", {}, "Reads R-G-B-A quadruplet as little-endian floats [0.0 .. 1.0]", "", 0},
        {"read_vec2_le", "vec2", {}, "Reads vec2 as 2 little-endian floats", "", 0},
        {"read_vec3_le", "vec3", {}, "Reads vec3 as 3 little-endian floats", "", 0},
        {"read_vec4_le", "vec4", {}, "Reads vec4 as 4 little-endian floats", "", 0},
        {"read_mat4_le", "mat4", {}, "Reads mat4 as 16 little-endian floats", "", 0},
        {"read_quat_le", "quat", {}, "Reads quat as 4 little-endian floats", "", 0},
        {"read_transform_le", "transform", {}, "Reads vec3 translation, quat rotation and vec3 scale as little-endian floats", "", 0},
        {"read_var_le", "var", {}, "Reads the var type, then reads the var content itself based on the type", "", 0},
        {"read_list_le", "list", {}, "Reads the list length (as 32bit little-endian uint), then reads the list content itself as vars", "", 0},
        {"read_map_le", "map", {}, "Reads the map length (as 32bit little-endian uint), then reads the map content itself as pairs of vars", "", 0},
        {"read_bytes", "data", {{"uint32", "length"}}, "Reads \"length\" amount of bytes", "", 0},
        // Writing, big-endian then little-endian, then raw bytes.
        {"write_bool", "void", {{"bool", "data"}}, "Writes bool (0 for false, 1 for true)", "", 0},
        {"write_int8", "void", {{"int8", "data"}}, "Writes int8", "", 0},
        {"write_uint8", "void", {{"uint8", "data"}}, "Writes uint8", "", 0},
        {"write_int16", "void", {{"int16", "data"}}, "Writes int16 as big-endian", "", 0},
        {"write_uint16", "void", {{"uint16", "data"}}, "Writes uint16 as big-endian", "", 0},
        {"write_int32", "void", {{"int32", "data"}}, "Writes int32 (int) as big-endian", "", 0},
        {"write_uint32", "void", {{"uint32", "data"}}, "Writes uint32 (uint) as big-endian", "", 0},
        {"write_int64", "void", {{"int64", "data"}}, "Writes int64 as big-endian", "", 0},
        {"write_uint64", "void", {{"uint64", "data"}}, "Writes uint64 as big-endian", "", 0},
        {"write_real32", "void", {{"real32", "data"}}, "Writes real32 (float) as big-endian", "", 0},
        {"write_real64", "void", {{"real64", "data"}}, "Writes real64 (double) as big-endian", "", 0},
        {"write_data", "void", {{"data", "data"}}, "Writes the data length (as 32bit big-endian uint), then the data itself.", "", 0},
        {"write_string", "void", {{"string", "data"}}, "Writes the string length (as 32bit big-endian uint), then the string itself.", "", 0},
        {"write_color", "void", {{"color", "data"}}, "Writes R-G-B-A quadruplet as big-endian floats [0.0 .. 1.0].\n\nIf you do not want to waste space then convert color to uint32 and write it as uint32.\n\nJust make sure you read it back the same way.", "", 0},
        {"write_vec2", "void", {{"vec2", "data"}}, "Writes vec2 as 2 big-endian floats", "", 0},
        {"write_vec3", "void", {{"vec3", "data"}}, "Writes vec3 as 3 big-endian floats", "", 0},
        {"write_vec4", "void", {{"vec4", "data"}}, "Writes vec4 as 4 big-endian floats", "", 0},
        {"write_mat4", "void", {{"mat4", "data"}}, "Writes mat4 as 16 big-endian floats", "", 0},
        {"write_quat", "void", {{"quat", "data"}}, "Writes quat as 4 big-endian floats", "", 0},
        {"write_transform", "void", {{"transform", "data"}}, "Writes transform as vec3 translation, quat rotation, vec3 scale all big-endian floats", "", 0},
        {"write_var", "void", {{"var", "data"}}, "Writes the var type, then writes the var content itself based on the type", "", 0},
        {"write_list", "void", {{"list", "data"}}, "Writes the list length (as 32bit big-endian uint), then writes the list content itself as vars", "", 0},
        {"write_map", "void", {{"map", "data"}}, "Writes the map length (as 32bit big-endian uint), then writes the map content itself as pairs of vars", "", 0},
        {"write_int16_le", "void", {{"int16", "data"}}, "Writes int16 as little-endian", "", 0},
        {"write_uint16_le", "void", {{"uint16", "data"}}, "Writes uint16 as little-endian", "", 0},
        {"write_int32_le", "void", {{"int32", "data"}}, "Writes int32 (int) as little-endian", "", 0},
        {"write_uint32_le", "void", {{"uint32", "data"}}, "Writes uint32 (uint) as little-endian", "", 0},
        {"write_int64_le", "void", {{"int64", "data"}}, "Writes int64 as little-endian", "", 0},
        {"write_uint64_le", "void", {{"uint64", "data"}}, "Writes uint64 as little-endian", "", 0},
        {"write_real32_le", "void", {{"real32", "data"}}, "Writes real32 (float) as little-endian", "", 0},
        {"write_real64_le", "void", {{"real64", "data"}}, "Writes real64 (double) as little-endian", "", 0},
        {"write_data_le", "void", {{"data", "data"}}, "Writes the data length (as 32bit little-endian uint), then the data itself.", "", 0},
        {"write_string_le", "void", {{"string", "data"}}, "Writes the string length (as 32bit little-endian uint), then the string itself.", "", 0},
        {"write_color_le", "void", {{"color", "data"}}, "Writes R-G-B-A quadruplet as little-endian floats [0.0 .. 1.0]\n\nIf you do not want to waste space then convert color to uint32 and write it as uint32.\n\nJust make sure you read it back the same way.", "", 0},
        {"write_vec2_le", "void", {{"vec2", "data"}}, "Writes vec2 as 2 little-endian floats", "", 0},
        {"write_vec3_le", "void", {{"vec3", "data"}}, "Writes vec3 as 3 little-endian floats", "", 0},
        {"write_vec4_le", "void", {{"vec4", "data"}}, "Writes vec4 as 4 little-endian floats", "", 0},
        {"write_mat4_le", "void", {{"mat4", "data"}}, "Writes mat4 as 16 little-endian floats", "", 0},
        {"write_quat_le", "void", {{"quat", "data"}}, "Writes quat as 4 little-endian floats", "", 0},
        {"write_transform_le", "void", {{"transform", "data"}}, "Writes transform as vec3 translation, quat rotation, vec3 scale all little-endian floats", "", 0},
        {"write_var_le", "void", {{"var", "data"}}, "Writes the var type, then writes the var content itself based on the type", "", 0},
        {"write_list_le", "void", {{"list", "data"}}, "Writes the list length (as 32bit little-endian uint), then writes the list content itself as vars", "", 0},
        {"write_map_le", "void", {{"map", "data"}}, "Writes the map length (as 32bit little-endian uint), then writes the map content itself as pairs of vars", "", 0},
        {"write_bytes", "void", {{"data", "data"}}, "Just writes the data content.", "", 0},
        // Keyed hashes and the conversion to text.
        {"hmac_md5", "data", {{"data", "key"}}, "", "", kConstant},
        {"hmac_sha1", "data", {{"data", "key"}}, "", "", kConstant},
        {"hmac_sha224", "data", {{"data", "key"}}, "", "", kConstant},
        {"hmac_sha256", "data", {{"data", "key"}}, "", "", kConstant},
        {"hmac_sha384", "data", {{"data", "key"}}, "", "", kConstant},
        {"hmac_sha512", "data", {{"data", "key"}}, "", "", kConstant},
        {"encode_to_string", "string", {}, kEncodeToStringDoc, "", kConstant},
        // The accessors that the stream methods replaced.
        {"get_bool", "bool", {}, "", "in 4.18, use :k:meth:`read_bool()<data.read_bool>` instead.", kRemoved},
        {"get_int8", "int8", {}, "", "in 4.18, use :k:meth:`read_int8()<data.read_int8>` instead.", kRemoved},
        {"get_uint8", "uint8", {}, "", "in 4.18, use :k:meth:`read_uint8()<data.read_uint8>` instead.", kRemoved},
        {"get_int16", "int16", {}, "", "in 4.18, use :k:meth:`read_int16()<data.read_int16>` instead.", kRemoved},
        {"get_uint16", "uint16", {}, "", "in 4.18, use :k:meth:`read_uint16()<data.read_uint16>` instead.", kRemoved},
        {"get_int32", "int32", {}, "", "in 4.18, use :k:meth:`read_int32()<data.read_int32>` instead.", kRemoved},
        {"get_uint32", "uint32", {}, "", "in 4.18, use :k:meth:`read_uint32()<data.read_uint32>` instead.", kRemoved},
        {"get_int64", "int64", {}, "", "in 4.18, use :k:meth:`read_int64()<data.read_int64>` instead.", kRemoved},
        {"get_uint64", "uint64", {}, "", "in 4.18, use :k:meth:`read_uint64()<data.read_uint64>` instead.", kRemoved},
        {"get_real32", "real32", {}, "", "in 4.18, use :k:meth:`read_real32()<data.read_real32>` instead.", kRemoved},
        {"get_real64", "real64", {}, "", "in 4.18, use :k:meth:`read_real64()<data.read_real64>` instead.", kRemoved},
        {"get_data", "data", {}, "", "in 4.18, use :k:meth:`read_data()<data.read_data>` instead.", kRemoved},
        {"get_string", "string", {}, "", "in 4.18, use :k:meth:`read_string()<data.read_string>` instead.", kRemoved},
        {"get_color", "color", {}, "", "in 4.18, use :k:meth:`read_color()<data.read_color>` instead.", kRemoved},
        {"get_vec2", "vec2", {}, "", "in 4.18, use :k:meth:`read_vec2()<data.read_vec2>` instead.", kRemoved},
        {"get_vec3", "vec3", {}, "", "in 4.18, use :k:meth:`read_vec3()<data.read_vec3>` instead.", kRemoved},
        {"get_vec4", "vec4", {}, "", "in 4.18, use :k:meth:`read_vec4()<data.read_vec4>` instead.", kRemoved},
        {"get_mat4", "mat4", {}, "", "in 4.18, use :k:meth:`read_mat4()<data.read_mat4>` instead.", kRemoved},
        {"get_quat", "quat", {}, "", "in 4.18, use :k:meth:`read_quat()<data.read_quat>` instead.", kRemoved},
        {"get_bytes", "data", {{"uint32", "length"}}, "", "in 4.18, use :k:meth:`read_bytes()<data.read_bytes>` instead.", kRemoved},
        {"put_bool", "void", {{"bool", "data"}}, "", "in 4.18, use :k:meth:`write_bool()<data.write_bool>` instead.", kRemoved},
        {"put_int8", "void", {{"int8", "data"}}, "", "in 4.18, use :k:meth:`write_int8()<data.write_int8>` instead.", kRemoved},
        {"put_uint8", "void", {{"uint8", "data"}}, "", "in 4.18, use :k:meth:`write_uint8()<data.write_uint8>` instead.", kRemoved},
        {"put_int16", "void", {{"int16", "data"}}, "", "in 4.18, use :k:meth:`write_int16()<data.write_int16>` instead.", kRemoved},
        {"put_uint16", "void", {{"uint16", "data"}}, "", "in 4.18, use :k:meth:`write_uint16()<data.write_uint16>` instead.", kRemoved},
        {"put_int32", "void", {{"int32", "data"}}, "", "in 4.18, use :k:meth:`write_int32()<data.write_int32>` instead.", kRemoved},
        {"put_uint32", "void", {{"uint32", "data"}}, "", "in 4.18, use :k:meth:`write_uint32()<data.write_uint32>` instead.", kRemoved},
        {"put_int64", "void", {{"int64", "data"}}, "", "in 4.18, use :k:meth:`write_int64()<data.write_int64>` instead.", kRemoved},
        {"put_uint64", "void", {{"uint64", "data"}}, "", "in 4.18, use :k:meth:`write_uint64()<data.write_uint64>` instead.", kRemoved},
        {"put_real32", "void", {{"real32", "data"}}, "", "in 4.18, use :k:meth:`write_real32()<data.write_real32>` instead.", kRemoved},
        {"put_real64", "void", {{"real64", "data"}}, "", "in 4.18, use :k:meth:`write_real64()<data.write_real64>` instead.", kRemoved},
        {"put_data", "void", {{"data", "data"}}, "", "in 4.18, use :k:meth:`write_data()<data.write_data>` instead.", kRemoved},
        {"put_string", "void", {{"string", "data"}}, "", "in 4.18, use :k:meth:`write_string()<data.write_string>` instead.", kRemoved},
        {"put_color", "void", {{"color", "data"}}, "", "in 4.18, use :k:meth:`write_color()<data.write_color>` instead.", kRemoved},
        {"put_vec2", "void", {{"vec2", "data"}}, "", "in 4.18, use :k:meth:`write_vec2()<data.write_vec2>` instead.", kRemoved},
        {"put_vec3", "void", {{"vec3", "data"}}, "", "in 4.18, use :k:meth:`write_vec3()<data.write_vec3>` instead.", kRemoved},
        {"put_vec4", "void", {{"vec4", "data"}}, "", "in 4.18, use :k:meth:`write_vec4()<data.write_vec4>` instead.", kRemoved},
        {"put_mat4", "void", {{"mat4", "data"}}, "", "in 4.18, use :k:meth:`write_mat4()<data.write_mat4>` instead.", kRemoved},
        {"put_quat", "void", {{"quat", "data"}}, "", "in 4.18, use :k:meth:`write_quat()<data.write_quat>` instead.", kRemoved},
        {"put_bytes", "void", {{"data", "data"}}, "", "in 4.18, use :k:meth:`write_bytes()<data.write_bytes>` instead.", kRemoved},
        // Creation, concatenation, comparison, assignment and construction from each source type
        // pairwise with appending before the last pair, the default constructor, the static
        // maker, destruction. A buffer has no conversion.
        {"___new", "data", {}, "", "", kStatic, nullptr, kPrivate},
        {"___delete", "void", {}, "", "", 0, nullptr, kPrivate},
        {"+", "data", {{"data"}}, "", "", kConstant | kOperator},
        {"==", "bool", {{"data"}}, "", "", kConstant | kOperator},
        {"!=", "bool", {{"data"}}, "", "", kConstant | kOperator},
        {"=", "void", {{"data"}}, "", "", kOperator},
        {"___constructor", "void", {{"data"}}, "", "", 0, nullptr, kPrivate},
        {"=", "void", {{"string"}}, "", "", kOperator},
        {"___constructor", "void", {{"string"}}, "", "", 0, nullptr, kPrivate},
        {"+=", "void", {{"data"}}, "", "", kOperator},
        {"+=", "void", {{"uint8"}}, "", "", kOperator},
        {"+=", "void", {{"string"}}, "", "", kOperator},
        {"=", "void", {{"var"}}, "", "", kOperator},
        {"___constructor", "void", {{"var"}}, "", "", 0, nullptr, kPrivate},
        {"___constructor", "void", {}, "", "", 0, nullptr, kPrivate},
        {"data", "data", {}, "", "", kStatic},
        {"___destructor", "void", {}, "", "", 0, nullptr, kPrivate},
    },
};

}  // namespace

// Returns a reference to the one constant object, which has static storage, so the reference stays
// valid for the whole run and repeated calls give the same address. The row itself is private to
// this translation unit and is reached from outside through this function. As the object is
// constexpr, it is ready before any dynamic initialization, so the function can be called while
// other globals are still being set up.
const TypeDecl& dataTypeDeclaration() { return kData; }

}  // namespace type_library
