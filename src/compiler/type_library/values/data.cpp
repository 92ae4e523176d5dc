// The declaration of the built-in value type `data`: a byte buffer with encodings, digests, file
// access and a stream position for typed reading and writing (big-endian, and little-endian in
// the `_le` twins), as rows of the declaration tables in registration order.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

// The adjacent literals form one string, and a line of the text ends only where \n is written. The
// text is reStructuredText: the double colon opens a literal block, which needs the empty line
// after it and the leading space on each line of code. Without them the example would be rendered
// as running text. The example covers both answers, first with size 0 and then with the 3 bytes of
// 'abc'.
constexpr const char kIsEmptyDoc[] =
    "Returns true if the data object has size 0; otherwise returns false.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " expect_true(d.is_empty())\n"
    " d.append('abc')\n"
    " expect_false(d.is_empty())";
// The mirror image of kIsEmptyDoc, with the same steps and both expectations reversed. The two
// methods are separate rows, so a change in the meaning of empty has to be made in both texts.
constexpr const char kIsNotEmptyDoc[] =
    "Returns false if the data object has size 0; otherwise returns true.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " expect_false(d.is_not_empty())\n"
    " d.append('abc')\n"
    " expect_true(d.is_not_empty())";
// Counts bytes and ties the count to the valid positions: 'abc' has length 3, and its bytes are at
// 0, 1 and 2. The sentence about the last byte holds for a length of at least 1, because an empty
// object has no last byte and no valid position. The other texts on byte access state their index
// range in terms of this length.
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
// The expected 97 is the ASCII code of 'a', the byte at position 0. The parameter is declared as
// uint32, so the lower half of the stated range holds by type and the caller has to ensure i <
// length(). For 'abc' that leaves 0, 1 and 2, and for an empty object no index at all. The text
// gives the range as a precondition and promises no particular result outside it.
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
// Belongs to the "[]" row with one argument, the reading form, which is declared constant. The
// wording equals that of kUint8AtDoc and kAtDoc, and just the call in the example differs. All
// three describe the same read, so a change to the range or the result has to go into all of them.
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
// Belongs to the "[]" row with two arguments, the writing form: d3[0] = 65 supplies 0 as i and 65
// as v, and the method returns nothing. The example turns 'a' (97) into 'A' (65) and leaves the
// length at 3. Since i must be below length(), an assignment does not extend the data: for 'abc'
// position 3 is already outside, and a further byte has to come through append or resize.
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
// The third spelling of the same read, here as a named method. It states the same precondition as
// uint8_at and the index operator, so the text does not offer it as a variant with looser rules
// for i.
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
// The method returns nothing and replaces the contents, so the original bytes are gone unless the
// caller keeps a copy or uses compressed(). The 277 bytes come from the 447 bytes named in
// kUncompressDoc. They include the four length bytes described there, which leaves 273 for the
// zlib stream. The figure depends on the sample text and on the compression level, so changing
// either means changing the example here and in kCompressedDoc.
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
// The length prefix is the part that zlib data from elsewhere lacks. For the 447 bytes of the
// example it is 0x000001bf, written as the bytes 00 00 01 bf and followed by the stream. The
// method returns nothing, so after corrupt input the emptied object is the sign of failure that
// this text names. The corrupt input is then lost too, and a caller who still needs it should call
// uncompressed() instead.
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
// The counterpart of compress() that leaves its object alone, as its row declares with kConstant.
// The example proves both halves: the new object has 277 bytes, while d still has its 447
// afterwards. The 277 must stay equal to the figure in kCompressDoc, since both methods are
// described with the same compression.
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
// The counterpart of uncompress() that returns a new object and keeps the input, so corrupt data
// gives an empty result while the source can still be examined. The example is a round trip, 447
// bytes to the compressed form and back to 447, and it does not depend on the compressed size. The
// paragraph on the four length bytes is repeated from kUncompressDoc and has to be changed in both
// places.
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
// The example goes both ways: it decodes a text, checks the contents and encodes the bytes again
// to the same text. Base64 turns 3 bytes into 4 characters, so these 36 characters with one "=" at
// the end stand for 26 bytes. The bytes are in the compressed form, which is why the check calls
// uncompressed() before it compares the words.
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
// The method is static and called on the type, as in data.base64_decode(...), because there is no
// object yet to work on. Four characters give three bytes, here 'YWJj' to 'abc'. Skipping invalid
// characters means that a space or a line break inside the text does no harm, so 'YW Jj' gives
// 'abc' too. It also means that a damaged text yields different or shorter data instead of an
// error, and a caller who must know has to check the result by other means.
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
// Each byte gives two digits, so the text is twice as long as the data: the bytes 97, 98 and 99
// are 0x61, 0x62 and 0x63 and make the six characters 616263. Leading zeros belong to the two
// digits, otherwise the text could not be split into bytes again. The example puts the result
// through lower() so that the comparison does not depend on the case of the letters.
constexpr const char kToHexDoc[] =
    "Returns a hex encoded copy of the data object. The hex encoding uses the numbers 0-9 and letters A-F.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append('abc')\n"
    " expect_equal('616263', d.to_hex().lower())";
// An encoded byte becomes three characters, a percent sign and two hexadecimal digits. In the
// example the space is 0x20, so the 3 bytes of 'a b' grow to the 5 characters of 'a%20b'. By the
// stated list the slash, the colon and the question mark are encoded as well. The method therefore
// suits a single part of a URL; a complete address passed through it would lose its separators.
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
// Undoes to_percent_encoding(), so 'a%20b' becomes 'a b' again. Since characters outside a percent
// sequence pass through unchanged, a plus sign stays a plus sign and does not turn into a space.
// The result is data because a decoded part can be any byte value, for instance %00 or %ff, which
// need not be valid text. The name in angle brackets is the link target and the part before it the
// text shown.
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
// MD5 has 128 bits, so the text has 32 hexadecimal digits whatever the length of the data. The
// expected value is the well-known digest of 'abc', and upper() keeps the example independent of
// the case of the letters. The digest methods declared beside it return a string, while the hmac_
// methods further down are declared to return data, so their results cannot be compared directly.
constexpr const char kMd5Doc[] =
    "Returns a MD5 hash sum of the data object.\n"
    "\n"
    "example: ::\n"
    "\n"
    " data d\n"
    " d.append('abc')\n"
    " expect_equal('900150983CD24FB0D6963F7D28E17F72', d.md5().upper())";
// Failure is reported through the bool and not promised as an exception, so a caller who ignores
// the result does not learn that the file was not written. The example shows that the bytes are
// stored without any header or length: 3 bytes of data make a file of 3 bytes. It deletes its file
// at the end so that running it again starts from the same state.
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
// Reports failure the same way as save_data(), with false for an error in writing. The difference
// is that the earlier contents of the file stay in front: appending 'abc' to a file of 3 bytes
// leaves 6.
constexpr const char kAppendDataToFileDoc[] =
    "Appends the contents of a data object to a binary file.\n"
    "\n"
    "Returns true on success; false if an error occurs writing the file.";
// The method is static and returns a new object, so there is no bool to test as with save_data().
// The example compares the size of the file with the length of the result, 3 in both cases, which
// shows that the whole file is loaded and nothing is added. Dropping the cache entry first matters
// when the file has changed since an earlier load, because the old contents could otherwise be
// returned. kLoadDataPortionDoc links to this overload by its signature.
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
// For a file of 1000 bytes, (0, -100) runs from 0 to 900 and gives 900 bytes, and (-150, -100)
// runs from 850 to 900 and gives 50. For a file of 120 bytes, (100, 150) has its end clamped to
// 120 and gives 20, so the caller must use the length of the result and not the requested one.
// Zero means something different in the two places, hence a to_pos of 0 cannot ask for an empty
// result. Both positions are int32, which limits them to 2147483647.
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
// The exceptions after "except" are just tab, line feed and carriage return; the backslash and
// 0x7f belong to the bytes that are encoded. A byte 0x00 therefore becomes the four characters
// \x00, while a tab stays as it is. Encoding the backslash itself as \x5c keeps the result
// unambiguous, because a backslash in it then starts an escape and never stands for itself. The
// doubled backslash in the literal yields the single one shown to the reader.
constexpr const char kEncodeToStringDoc[] =
    "Converts the data to string keeping UTF-8 encoded sequences, and applying\n"
    "C-encoding (:code:`\\xXX`) to bytes that do not comply with UTF-8 or are in range 0x00 .. 0x1f except\n"
    "of 0x09 (tab), 0x0a (lf), and 0x0d (cr), or is 0x5c (backslash) or 0x7f (del)";

// The values are written out because they do not follow the position in the table: 12, 18, 21, 25
// and 26 are left out. var_type_string is at index 12 but has the value 13, and var_type_transform
// is at index 22 with the value 27. Numbering the rows by position or closing the gaps would
// change the values from var_type_string on. A new row needs its value chosen explicitly, and it
// must not repeat one already in use.
constexpr ConstantDecl kDataConstants[] = {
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
};

// Rows that share a name are overloads told apart by their arguments. The stream methods are not
// declared constant, since they use a position that moves. Both byte orders must match between
// writer and reader: write_uint16(258) stores 01 02, which read_uint16_le() would take as 513.
// Single bytes have no order and so no _le twin. write_string('abc') takes 7 bytes, four for the
// length 3 and three for the text. A colour written as four floats takes 16 bytes against 4 as
// uint32. The kRemoved rows keep their signatures and name the replacement in their note.
constexpr MethodDecl kDataOwnMethods[] = {
    // Size, capacity and byte access.
    {.name = "is_empty", .result = "bool", .documentation = kIsEmptyDoc, .attributes = kConstant},
    {.name = "is_not_empty", .result = "bool", .documentation = kIsNotEmptyDoc, .attributes = kConstant},
    {.name = "clear", .result = "void"},
    {.name = "length", .result = "uint32", .documentation = kLengthDoc, .attributes = kConstant},
    {.name = "uint8_at", .result = "uint8", .arguments = {{"uint32", "i"}}, .documentation = kUint8AtDoc, .attributes = kConstant},
    {.name = "[]", .result = "uint8", .arguments = {{"uint32", "i"}}, .documentation = kIndexReadDoc, .attributes = kConstantOperator},
    {.name = "[]", .result = "void", .arguments = {{"uint32", "i"}, {"uint8", "v"}}, .documentation = kIndexWriteDoc, .attributes = kOperator},
    {.name = "at", .result = "uint8", .arguments = {{"uint32", "i"}}, .documentation = kAtDoc, .attributes = kConstant},
    {.name = "append", .result = "void", .arguments = {{"uint8", "byte"}}},
    {.name = "append", .result = "void", .arguments = {{"string", "str"}}},
    {.name = "append", .result = "void", .arguments = {{"data", "bytes"}}},
    {.name = "capacity", .result = "uint32", .attributes = kConstant},
    {.name = "reserve", .result = "void", .arguments = {{"uint32", "length"}}},
    {.name = "resize", .result = "void", .arguments = {{"uint32", "length"}}},
    // Prefixes, suffixes and slices.
    {.name = "starts_with", .result = "bool", .arguments = {{"data", "fragment"}}, .attributes = kConstant},
    {.name = "starts_with", .result = "bool", .arguments = {{"string", "fragment"}}, .attributes = kConstant},
    {.name = "ends_with", .result = "bool", .arguments = {{"data", "fragment"}}, .attributes = kConstant},
    {.name = "ends_with", .result = "bool", .arguments = {{"string", "fragment"}}, .attributes = kConstant},
    {.name = "left", .result = "data", .arguments = {{"uint32", "pos"}}, .attributes = kConstant},
    {.name = "mid", .result = "data", .arguments = {{"uint32", "pos"}}, .attributes = kConstant},
    {.name = "mid", .result = "data", .arguments = {{"uint32", "pos"}, {"uint32", "length"}}, .attributes = kConstant},
    {.name = "right", .result = "data", .arguments = {{"uint32", "length"}}, .attributes = kConstant},
    // Compression, text encodings and digests.
    {.name = "compress", .result = "void", .documentation = kCompressDoc},
    {.name = "uncompress", .result = "void", .documentation = kUncompressDoc},
    {.name = "compressed", .result = "data", .documentation = kCompressedDoc, .attributes = kConstant},
    {.name = "uncompressed", .result = "data", .documentation = kUncompressedDoc, .attributes = kConstant},
    {.name = "base64_encode", .result = "string", .documentation = kBase64EncodeDoc, .attributes = kConstant},
    {.name = "base64_decode", .result = "data", .arguments = {{"string", "dataToDecode"}}, .documentation = kBase64DecodeDoc, .attributes = kStatic},
    {.name = "to_hex", .result = "string", .documentation = kToHexDoc, .attributes = kConstant},
    {.name = "from_hex", .result = "data", .arguments = {{"string", "dataToDecode"}}, .attributes = kStatic},
    {.name = "to_percent_encoding", .result = "string", .documentation = kToPercentDoc, .attributes = kConstant},
    {.name = "from_percent_encoding", .result = "data", .arguments = {{"string", "dataToDecode"}}, .documentation = kFromPercentDoc, .attributes = kStatic},
    {.name = "from_c_encoding", .result = "data", .arguments = {{"string", "dataToDecode"}}, .documentation = kFromCEncodingDoc, .attributes = kStatic},
    {.name = "md5", .result = "string", .documentation = kMd5Doc, .attributes = kConstant},
    {.name = "sha1", .result = "string", .documentation = "Returns a SHA1 hash sum of the data object.", .attributes = kConstant},
    {.name = "sha224", .result = "string", .documentation = "Returns a SHA2-224 hash sum of the data object.", .attributes = kConstant},
    {.name = "sha256", .result = "string", .documentation = "Returns a SHA2-256 hash sum of the data object.", .attributes = kConstant},
    {.name = "sha384", .result = "string", .documentation = "Returns a SHA2-384 hash sum of the data object.", .attributes = kConstant},
    {.name = "sha512", .result = "string", .documentation = "Returns a SHA2-512 hash sum of the data object.", .attributes = kConstant},
    // Files.
    {.name = "save_data", .result = "bool", .arguments = {{"string", "filename"}}, .documentation = kSaveDataDoc, .attributes = kConstant},
    {.name = "append_data_to_file", .result = "bool", .arguments = {{"string", "filename"}}, .documentation = kAppendDataToFileDoc, .attributes = kConstant},
    {.name = "load_data", .result = "data", .arguments = {{"string", "filename"}}, .documentation = kLoadDataDoc, .attributes = kStatic},
    {.name = "load_data", .result = "data", .arguments = {{"string", "filename"}, {"int32", "from_pos"}, {"int32", "to_pos"}}, .documentation = kLoadDataPortionDoc, .attributes = kStatic},
    // Position of the reading and writing methods.
    {.name = "tell", .result = "uint32", .documentation = "Returns the position for reading and writing methods"},
    {.name = "seek", .result = "uint32", .arguments = {{"uint32", "position"}}, .documentation = "Sets the position for reading and writing methods"},
    {.name = "seek_to_start", .result = "void", .documentation = "Sets the position for reading and writing methods to the beginning of the data"},
    {.name = "seek_to_end", .result = "uint32", .documentation = "Sets the position for reading and writing methods to the end of the data"},
    {.name = "advance", .result = "uint32", .arguments = {{"int32", "delta"}}, .documentation = "Shifts the position for reading and writing methods by the specified amount of bytes (Can be negative)"},
    {.name = "at_end_of_stream", .result = "bool", .documentation = "Returns true if the position for reading and writing methods is at the end of the data"},
    // Reading, big-endian then little-endian, then raw bytes.
    {.name = "read_bool", .result = "bool", .documentation = "Reads bool as a byte (0 means false, everything else - true)"},
    {.name = "read_int8", .result = "int8", .documentation = "Reads int8"},
    {.name = "read_uint8", .result = "uint8", .documentation = "Reads uint8"},
    {.name = "read_int16", .result = "int16", .documentation = "Reads int16 as big-endian"},
    {.name = "read_uint16", .result = "uint16", .documentation = "Reads uint16 as big-endian"},
    {.name = "read_int32", .result = "int32", .documentation = "Reads int32 (int) as big-endian"},
    {.name = "read_uint32", .result = "uint32", .documentation = "Reads uint32 (uint) as big-endian"},
    {.name = "read_int64", .result = "int64", .documentation = "Reads int64 as big-endian"},
    {.name = "read_uint64", .result = "uint64", .documentation = "Reads uint64 as big-endian"},
    {.name = "read_real32", .result = "real32", .documentation = "Reads real32 (float) as big-endian"},
    {.name = "read_real64", .result = "real64", .documentation = "Reads real64 (double) as big-endian"},
    {.name = "read_data", .result = "data", .documentation = "Reads the data length (as 32bit big-endian uint), then reads the data itself"},
    {.name = "read_string", .result = "string", .documentation = "Reads the string length (as 32bit big-endian uint), then reads the string itself"},
    {.name = "read_color", .result = "color", .documentation = "Reads R-G-B-A quadruplet as big-endian floats [0.0 .. 1.0]"},
    {.name = "read_vec2", .result = "vec2", .documentation = "Reads vec2 as 2 big-endian floats"},
    {.name = "read_vec3", .result = "vec3", .documentation = "Reads vec3 as 3 big-endian floats"},
    {.name = "read_vec4", .result = "vec4", .documentation = "Reads vec4 as 4 big-endian floats"},
    {.name = "read_mat4", .result = "mat4", .documentation = "Reads mat4 as 16 big-endian floats"},
    {.name = "read_quat", .result = "quat", .documentation = "Reads quat as 4 big-endian floats"},
    {.name = "read_transform", .result = "transform", .documentation = "Reads vec3 translation, quat rotation and vec3 scale as big-endian floats"},
    {.name = "read_var", .result = "var", .documentation = "Reads the var type, then reads the var content itself based on the type"},
    {.name = "read_list", .result = "list", .documentation = "Reads the list length (as 32bit big-endian uint), then reads the list content itself as vars"},
    {.name = "read_map", .result = "map", .documentation = "Reads the map length (as 32bit big-endian uint), then reads the map content itself as pairs of vars"},
    {.name = "read_int16_le", .result = "int16", .documentation = "Reads int16 as little-endian"},
    {.name = "read_uint16_le", .result = "uint16", .documentation = "Reads uint16 as little-endian"},
    {.name = "read_int32_le", .result = "int32", .documentation = "Reads int32 (int) as little-endian"},
    {.name = "read_uint32_le", .result = "uint32", .documentation = "Reads uint32 (uint) as little-endian"},
    {.name = "read_int64_le", .result = "int64", .documentation = "Reads int64 as little-endian"},
    {.name = "read_uint64_le", .result = "uint64", .documentation = "Reads uint64 as little-endian"},
    {.name = "read_real32_le", .result = "real32", .documentation = "Reads real32 (float) as little-endian"},
    {.name = "read_real64_le", .result = "real64", .documentation = "Reads real64 (double) as little-endian"},
    {.name = "read_data_le", .result = "data", .documentation = "Reads the data length (as 32bit little-endian uint), then reads the data itself"},
    {.name = "read_string_le", .result = "string", .documentation = "Reads the string length (as 32bit little-endian uint), then reads the string itself"},
    {.name = "read_color_le", .result = "color", .documentation = "Reads R-G-B-A quadruplet as little-endian floats [0.0 .. 1.0]"},
    {.name = "read_vec2_le", .result = "vec2", .documentation = "Reads vec2 as 2 little-endian floats"},
    {.name = "read_vec3_le", .result = "vec3", .documentation = "Reads vec3 as 3 little-endian floats"},
    {.name = "read_vec4_le", .result = "vec4", .documentation = "Reads vec4 as 4 little-endian floats"},
    {.name = "read_mat4_le", .result = "mat4", .documentation = "Reads mat4 as 16 little-endian floats"},
    {.name = "read_quat_le", .result = "quat", .documentation = "Reads quat as 4 little-endian floats"},
    {.name = "read_transform_le", .result = "transform", .documentation = "Reads vec3 translation, quat rotation and vec3 scale as little-endian floats"},
    {.name = "read_var_le", .result = "var", .documentation = "Reads the var type, then reads the var content itself based on the type"},
    {.name = "read_list_le", .result = "list", .documentation = "Reads the list length (as 32bit little-endian uint), then reads the list content itself as vars"},
    {.name = "read_map_le", .result = "map", .documentation = "Reads the map length (as 32bit little-endian uint), then reads the map content itself as pairs of vars"},
    {.name = "read_bytes", .result = "data", .arguments = {{"uint32", "length"}}, .documentation = "Reads \"length\" amount of bytes"},
    // Writing, big-endian then little-endian, then raw bytes.
    {.name = "write_bool", .result = "void", .arguments = {{"bool", "data"}}, .documentation = "Writes bool (0 for false, 1 for true)"},
    {.name = "write_int8", .result = "void", .arguments = {{"int8", "data"}}, .documentation = "Writes int8"},
    {.name = "write_uint8", .result = "void", .arguments = {{"uint8", "data"}}, .documentation = "Writes uint8"},
    {.name = "write_int16", .result = "void", .arguments = {{"int16", "data"}}, .documentation = "Writes int16 as big-endian"},
    {.name = "write_uint16", .result = "void", .arguments = {{"uint16", "data"}}, .documentation = "Writes uint16 as big-endian"},
    {.name = "write_int32", .result = "void", .arguments = {{"int32", "data"}}, .documentation = "Writes int32 (int) as big-endian"},
    {.name = "write_uint32", .result = "void", .arguments = {{"uint32", "data"}}, .documentation = "Writes uint32 (uint) as big-endian"},
    {.name = "write_int64", .result = "void", .arguments = {{"int64", "data"}}, .documentation = "Writes int64 as big-endian"},
    {.name = "write_uint64", .result = "void", .arguments = {{"uint64", "data"}}, .documentation = "Writes uint64 as big-endian"},
    {.name = "write_real32", .result = "void", .arguments = {{"real32", "data"}}, .documentation = "Writes real32 (float) as big-endian"},
    {.name = "write_real64", .result = "void", .arguments = {{"real64", "data"}}, .documentation = "Writes real64 (double) as big-endian"},
    {.name = "write_data", .result = "void", .arguments = {{"data", "data"}}, .documentation = "Writes the data length (as 32bit big-endian uint), then the data itself."},
    {.name = "write_string", .result = "void", .arguments = {{"string", "data"}}, .documentation = "Writes the string length (as 32bit big-endian uint), then the string itself."},
    {.name = "write_color", .result = "void", .arguments = {{"color", "data"}}, .documentation = "Writes R-G-B-A quadruplet as big-endian floats [0.0 .. 1.0].\n\nIf you do not want to waste space then convert color to uint32 and write it as uint32.\n\nJust make sure you read it back the same way."},
    {.name = "write_vec2", .result = "void", .arguments = {{"vec2", "data"}}, .documentation = "Writes vec2 as 2 big-endian floats"},
    {.name = "write_vec3", .result = "void", .arguments = {{"vec3", "data"}}, .documentation = "Writes vec3 as 3 big-endian floats"},
    {.name = "write_vec4", .result = "void", .arguments = {{"vec4", "data"}}, .documentation = "Writes vec4 as 4 big-endian floats"},
    {.name = "write_mat4", .result = "void", .arguments = {{"mat4", "data"}}, .documentation = "Writes mat4 as 16 big-endian floats"},
    {.name = "write_quat", .result = "void", .arguments = {{"quat", "data"}}, .documentation = "Writes quat as 4 big-endian floats"},
    {.name = "write_transform", .result = "void", .arguments = {{"transform", "data"}}, .documentation = "Writes transform as vec3 translation, quat rotation, vec3 scale all big-endian floats"},
    {.name = "write_var", .result = "void", .arguments = {{"var", "data"}}, .documentation = "Writes the var type, then writes the var content itself based on the type"},
    {.name = "write_list", .result = "void", .arguments = {{"list", "data"}}, .documentation = "Writes the list length (as 32bit big-endian uint), then writes the list content itself as vars"},
    {.name = "write_map", .result = "void", .arguments = {{"map", "data"}}, .documentation = "Writes the map length (as 32bit big-endian uint), then writes the map content itself as pairs of vars"},
    {.name = "write_int16_le", .result = "void", .arguments = {{"int16", "data"}}, .documentation = "Writes int16 as little-endian"},
    {.name = "write_uint16_le", .result = "void", .arguments = {{"uint16", "data"}}, .documentation = "Writes uint16 as little-endian"},
    {.name = "write_int32_le", .result = "void", .arguments = {{"int32", "data"}}, .documentation = "Writes int32 (int) as little-endian"},
    {.name = "write_uint32_le", .result = "void", .arguments = {{"uint32", "data"}}, .documentation = "Writes uint32 (uint) as little-endian"},
    {.name = "write_int64_le", .result = "void", .arguments = {{"int64", "data"}}, .documentation = "Writes int64 as little-endian"},
    {.name = "write_uint64_le", .result = "void", .arguments = {{"uint64", "data"}}, .documentation = "Writes uint64 as little-endian"},
    {.name = "write_real32_le", .result = "void", .arguments = {{"real32", "data"}}, .documentation = "Writes real32 (float) as little-endian"},
    {.name = "write_real64_le", .result = "void", .arguments = {{"real64", "data"}}, .documentation = "Writes real64 (double) as little-endian"},
    {.name = "write_data_le", .result = "void", .arguments = {{"data", "data"}}, .documentation = "Writes the data length (as 32bit little-endian uint), then the data itself."},
    {.name = "write_string_le", .result = "void", .arguments = {{"string", "data"}}, .documentation = "Writes the string length (as 32bit little-endian uint), then the string itself."},
    {.name = "write_color_le", .result = "void", .arguments = {{"color", "data"}}, .documentation = "Writes R-G-B-A quadruplet as little-endian floats [0.0 .. 1.0]\n\nIf you do not want to waste space then convert color to uint32 and write it as uint32.\n\nJust make sure you read it back the same way."},
    {.name = "write_vec2_le", .result = "void", .arguments = {{"vec2", "data"}}, .documentation = "Writes vec2 as 2 little-endian floats"},
    {.name = "write_vec3_le", .result = "void", .arguments = {{"vec3", "data"}}, .documentation = "Writes vec3 as 3 little-endian floats"},
    {.name = "write_vec4_le", .result = "void", .arguments = {{"vec4", "data"}}, .documentation = "Writes vec4 as 4 little-endian floats"},
    {.name = "write_mat4_le", .result = "void", .arguments = {{"mat4", "data"}}, .documentation = "Writes mat4 as 16 little-endian floats"},
    {.name = "write_quat_le", .result = "void", .arguments = {{"quat", "data"}}, .documentation = "Writes quat as 4 little-endian floats"},
    {.name = "write_transform_le", .result = "void", .arguments = {{"transform", "data"}}, .documentation = "Writes transform as vec3 translation, quat rotation, vec3 scale all little-endian floats"},
    {.name = "write_var_le", .result = "void", .arguments = {{"var", "data"}}, .documentation = "Writes the var type, then writes the var content itself based on the type"},
    {.name = "write_list_le", .result = "void", .arguments = {{"list", "data"}}, .documentation = "Writes the list length (as 32bit little-endian uint), then writes the list content itself as vars"},
    {.name = "write_map_le", .result = "void", .arguments = {{"map", "data"}}, .documentation = "Writes the map length (as 32bit little-endian uint), then writes the map content itself as pairs of vars"},
    {.name = "write_bytes", .result = "void", .arguments = {{"data", "data"}}, .documentation = "Just writes the data content."},
    // Keyed hashes and the conversion to text.
    {.name = "hmac_md5", .result = "data", .arguments = {{"data", "key"}}, .attributes = kConstant},
    {.name = "hmac_sha1", .result = "data", .arguments = {{"data", "key"}}, .attributes = kConstant},
    {.name = "hmac_sha224", .result = "data", .arguments = {{"data", "key"}}, .attributes = kConstant},
    {.name = "hmac_sha256", .result = "data", .arguments = {{"data", "key"}}, .attributes = kConstant},
    {.name = "hmac_sha384", .result = "data", .arguments = {{"data", "key"}}, .attributes = kConstant},
    {.name = "hmac_sha512", .result = "data", .arguments = {{"data", "key"}}, .attributes = kConstant},
    {.name = "encode_to_string", .result = "string", .documentation = kEncodeToStringDoc, .attributes = kConstant},
    // The accessors that the stream methods replaced.
    {.name = "get_bool", .result = "bool", .note = "in 4.18, use :k:meth:`read_bool()<data.read_bool>` instead.", .attributes = kRemoved},
    {.name = "get_int8", .result = "int8", .note = "in 4.18, use :k:meth:`read_int8()<data.read_int8>` instead.", .attributes = kRemoved},
    {.name = "get_uint8", .result = "uint8", .note = "in 4.18, use :k:meth:`read_uint8()<data.read_uint8>` instead.", .attributes = kRemoved},
    {.name = "get_int16", .result = "int16", .note = "in 4.18, use :k:meth:`read_int16()<data.read_int16>` instead.", .attributes = kRemoved},
    {.name = "get_uint16", .result = "uint16", .note = "in 4.18, use :k:meth:`read_uint16()<data.read_uint16>` instead.", .attributes = kRemoved},
    {.name = "get_int32", .result = "int32", .note = "in 4.18, use :k:meth:`read_int32()<data.read_int32>` instead.", .attributes = kRemoved},
    {.name = "get_uint32", .result = "uint32", .note = "in 4.18, use :k:meth:`read_uint32()<data.read_uint32>` instead.", .attributes = kRemoved},
    {.name = "get_int64", .result = "int64", .note = "in 4.18, use :k:meth:`read_int64()<data.read_int64>` instead.", .attributes = kRemoved},
    {.name = "get_uint64", .result = "uint64", .note = "in 4.18, use :k:meth:`read_uint64()<data.read_uint64>` instead.", .attributes = kRemoved},
    {.name = "get_real32", .result = "real32", .note = "in 4.18, use :k:meth:`read_real32()<data.read_real32>` instead.", .attributes = kRemoved},
    {.name = "get_real64", .result = "real64", .note = "in 4.18, use :k:meth:`read_real64()<data.read_real64>` instead.", .attributes = kRemoved},
    {.name = "get_data", .result = "data", .note = "in 4.18, use :k:meth:`read_data()<data.read_data>` instead.", .attributes = kRemoved},
    {.name = "get_string", .result = "string", .note = "in 4.18, use :k:meth:`read_string()<data.read_string>` instead.", .attributes = kRemoved},
    {.name = "get_color", .result = "color", .note = "in 4.18, use :k:meth:`read_color()<data.read_color>` instead.", .attributes = kRemoved},
    {.name = "get_vec2", .result = "vec2", .note = "in 4.18, use :k:meth:`read_vec2()<data.read_vec2>` instead.", .attributes = kRemoved},
    {.name = "get_vec3", .result = "vec3", .note = "in 4.18, use :k:meth:`read_vec3()<data.read_vec3>` instead.", .attributes = kRemoved},
    {.name = "get_vec4", .result = "vec4", .note = "in 4.18, use :k:meth:`read_vec4()<data.read_vec4>` instead.", .attributes = kRemoved},
    {.name = "get_mat4", .result = "mat4", .note = "in 4.18, use :k:meth:`read_mat4()<data.read_mat4>` instead.", .attributes = kRemoved},
    {.name = "get_quat", .result = "quat", .note = "in 4.18, use :k:meth:`read_quat()<data.read_quat>` instead.", .attributes = kRemoved},
    {.name = "get_bytes", .result = "data", .arguments = {{"uint32", "length"}}, .note = "in 4.18, use :k:meth:`read_bytes()<data.read_bytes>` instead.", .attributes = kRemoved},
    {.name = "put_bool", .result = "void", .arguments = {{"bool", "data"}}, .note = "in 4.18, use :k:meth:`write_bool()<data.write_bool>` instead.", .attributes = kRemoved},
    {.name = "put_int8", .result = "void", .arguments = {{"int8", "data"}}, .note = "in 4.18, use :k:meth:`write_int8()<data.write_int8>` instead.", .attributes = kRemoved},
    {.name = "put_uint8", .result = "void", .arguments = {{"uint8", "data"}}, .note = "in 4.18, use :k:meth:`write_uint8()<data.write_uint8>` instead.", .attributes = kRemoved},
    {.name = "put_int16", .result = "void", .arguments = {{"int16", "data"}}, .note = "in 4.18, use :k:meth:`write_int16()<data.write_int16>` instead.", .attributes = kRemoved},
    {.name = "put_uint16", .result = "void", .arguments = {{"uint16", "data"}}, .note = "in 4.18, use :k:meth:`write_uint16()<data.write_uint16>` instead.", .attributes = kRemoved},
    {.name = "put_int32", .result = "void", .arguments = {{"int32", "data"}}, .note = "in 4.18, use :k:meth:`write_int32()<data.write_int32>` instead.", .attributes = kRemoved},
    {.name = "put_uint32", .result = "void", .arguments = {{"uint32", "data"}}, .note = "in 4.18, use :k:meth:`write_uint32()<data.write_uint32>` instead.", .attributes = kRemoved},
    {.name = "put_int64", .result = "void", .arguments = {{"int64", "data"}}, .note = "in 4.18, use :k:meth:`write_int64()<data.write_int64>` instead.", .attributes = kRemoved},
    {.name = "put_uint64", .result = "void", .arguments = {{"uint64", "data"}}, .note = "in 4.18, use :k:meth:`write_uint64()<data.write_uint64>` instead.", .attributes = kRemoved},
    {.name = "put_real32", .result = "void", .arguments = {{"real32", "data"}}, .note = "in 4.18, use :k:meth:`write_real32()<data.write_real32>` instead.", .attributes = kRemoved},
    {.name = "put_real64", .result = "void", .arguments = {{"real64", "data"}}, .note = "in 4.18, use :k:meth:`write_real64()<data.write_real64>` instead.", .attributes = kRemoved},
    {.name = "put_data", .result = "void", .arguments = {{"data", "data"}}, .note = "in 4.18, use :k:meth:`write_data()<data.write_data>` instead.", .attributes = kRemoved},
    {.name = "put_string", .result = "void", .arguments = {{"string", "data"}}, .note = "in 4.18, use :k:meth:`write_string()<data.write_string>` instead.", .attributes = kRemoved},
    {.name = "put_color", .result = "void", .arguments = {{"color", "data"}}, .note = "in 4.18, use :k:meth:`write_color()<data.write_color>` instead.", .attributes = kRemoved},
    {.name = "put_vec2", .result = "void", .arguments = {{"vec2", "data"}}, .note = "in 4.18, use :k:meth:`write_vec2()<data.write_vec2>` instead.", .attributes = kRemoved},
    {.name = "put_vec3", .result = "void", .arguments = {{"vec3", "data"}}, .note = "in 4.18, use :k:meth:`write_vec3()<data.write_vec3>` instead.", .attributes = kRemoved},
    {.name = "put_vec4", .result = "void", .arguments = {{"vec4", "data"}}, .note = "in 4.18, use :k:meth:`write_vec4()<data.write_vec4>` instead.", .attributes = kRemoved},
    {.name = "put_mat4", .result = "void", .arguments = {{"mat4", "data"}}, .note = "in 4.18, use :k:meth:`write_mat4()<data.write_mat4>` instead.", .attributes = kRemoved},
    {.name = "put_quat", .result = "void", .arguments = {{"quat", "data"}}, .note = "in 4.18, use :k:meth:`write_quat()<data.write_quat>` instead.", .attributes = kRemoved},
    {.name = "put_bytes", .result = "void", .arguments = {{"data", "data"}}, .note = "in 4.18, use :k:meth:`write_bytes()<data.write_bytes>` instead.", .attributes = kRemoved},
    // Creation, concatenation, comparison, assignment and construction from each source type
    // pairwise with appending before the last pair, the default constructor, the static
    // maker, destruction. A buffer has no conversion.
};

// The argument order is the registration order. It explains why the construction from var stands
// apart from the one from string: the appending operators are registered between the two, so the
// types cannot share a single list as they do for color. The "+" block carries kConstantOperator
// because it leaves its operands alone and gives a new data, while "+=" changes its object,
// returns nothing and is declared with plain kOperator. kValueEnd closes the table with the
// default constructor, the static maker and destruction.
constexpr auto kDataMethods = joinRows(kDataOwnMethods, kValueMaking<"data">,
                                       kOperators<"data", "data", kConstantOperator, "+">, kEquality<"data">,
                                       kAssignAndConstructEach<"data", "string">,
                                       kOperatorOver<"+=", "void", kOperator, "data", "uint8", "string">,
                                       kAssignAndConstruct<"var">, kValueEnd<"data">);

// The 24 bytes are the size of the value itself and stay the same however many bytes it holds; the
// count of those is what length() reports. 24 is a multiple of the alignment 8, so values placed
// one after another remain aligned. The tail equals the size, and 24 - 24 gives the offset 0, so
// the two numbers have to change together. There are no properties, which leaves the methods as
// the declared way to the contents. The name matches the row "data" in the table of built-in
// slots.
constexpr TypeDecl kData{
    .name = "data",
    .size = 24,
    .alignment = 8,
    .tail = 24,  // the tail covers the whole value: tail offset 0
    // A numbering of their own: unsigned integers by width from 2, signed ones from 6.
    .constants = kDataConstants,
    .methods = kDataMethods,
};

}  // namespace

// Makes the single declaration reachable outside this file, since kData itself has internal
// linkage. The span holds its address and a count of 1 and copies nothing, which works because
// kData has static storage and lives until the process ends. Being a constant expression, it is
// ready before any dynamic initialiser runs.
constexpr std::span<const TypeDecl> units::data{&kData, 1};

}  // namespace type_library
