// The declaration of the engine class `http`: asynchronous HTTP requests of a URL, file upload and
// download, extra request headers, post fields and post files, cookies, credentials, user agent
// and time-outs, and the outcome of the last request. Three events of the class report failure,
// completion and progress; four constants name the object's states and 83 the failure codes that
// `on_error` delivers (libcurl's numbered error codes, then four of the class's own). Scripts make
// their own objects, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr auto code = int32Constant;

// --- the class text ---

constexpr const char kHttpDoc[] =
    "http provides the fundamental HTTP operations: get, put, post, file download and upload, and so on.\n\n"
    "**The short version: how http differs from the older HTTP object**\n\n"
    "- Stopping really stops: after ``stop()`` the instance can be reused at once.\n"
    "- It is asynchronous only, with strong and weak guarantees (see the long version).\n"
    "- After ``stop()``, ``on_complete`` or ``on_error`` the extra headers and post data are cleared, so there is "
    "no need to call the clear methods then.\n"
    "- Each new request resets ``status``, ``content_type``, ``result`` and ``response_headers`` of the previous "
    "one: copy them if they are needed later.\n"
    "- ``on_error`` carries the failure code as well as the description. Scripts should implement it.\n"
    "- Adding post data or headers, and the matching clear methods, only act on a stopped instance.\n"
    "- The fields that are reset per request were once writable and are now read-only: the only way to set them "
    "is ``add_additional_post_data()``, ``add_additional_header()`` and ``add_additional_post_file()`` before a "
    "request.\n\n"
    "**The long version**\n\n"
    "http is asynchronous only. An instance is in one of four states:\n\n"
    "- ``stopped``: the resting state. The request methods return false in any state other than stopped, error "
    "or complete.\n"
    "- ``in_progress``: the state after a request method returned true, once the connection is made. It is "
    "entered when the first progress report comes from the transfer layer, asynchronously, so it cannot be "
    "relied upon at once. ``on_progress`` is the reliable way to follow it, and it is raised only when a request "
    "does not complete at once.\n"
    "- ``complete``: the request completed, and ``status``, ``content_type``, ``result`` and "
    "``response_headers`` hold its artefacts. The extra headers and post data are cleared. A new request resets "
    "those fields.\n"
    "- ``error``: the request failed and cannot go on. ``status``, ``content_type``, ``result`` and "
    "``response_headers`` keep the values they had at the failure, for diagnosis. New requests may be started, "
    "which clear them.\n\n"
    "*Guarantees*\n\n"
    "1. Stopped, complete and error are terminal: no state change leaves them except one made by a script.\n"
    "2. Every invalid state transition is blocked and logged.\n"
    "3. In_progress is transitory and not to be relied upon in scripts: the worker threads may move it to "
    "complete or error at any time. ``on_progress`` stays valid even when an ``on_complete`` is imminent or "
    "queued behind it.\n"
    "4. ``stop()`` completes synchronously and ensures that no callback of the stopped object follows, so "
    "``stop()`` and a new request may be called one right after the other.\n\n"
    "*Error codes*\n\n"
    "The codes from no_error to no_connection_available map libcurl's error codes directly; those from "
    "proxy_authentication_required on are the class's own.\n\n"
    "*Normal operation*\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance http h\n"
    "     method on_complete() override\n"
    "        // status, content_type, result and response_headers hold the whole outcome\n"
    "        print(\"complete, status \" + string(.status))\n"
    "     end\n\n"
    "     method on_error(int32 failure_code, string error_description) override\n"
    "        print(\"error \" + string(failure_code) + \": \" + error_description + \", status \" + string(.status))\n"
    "     end\n\n"
    "     method on_progress(int64 rx_bytes, int64 rx_total, int64 tx_bytes, int64 tx_total) override\n"
    "        if rx_total > 0\n"
    "           print(string(rx_bytes * 100 / rx_total) + \"% done\")\n"
    "        end\n"
    "     end\n"
    "  end\n\n"
    "  h.get_file(\"https://feeds.example.com/v1/feed.json?token=PROJECT_TOKEN&feed_id=FEED_ID\", \"test.json\")\n\n"
    "*Error handling*\n\n"
    "After an error the state is error, and the instance is stopped and ready for more requests:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance http h\n"
    "     method on_error(int32 failure_code, string error_description) override\n"
    "        // status, content_type, result and response_headers hold the outcome of the failed request\n"
    "        print(\"error \" + string(failure_code) + \": \" + error_description + \", status \" + "
    "string(.status))\n"
    "     end\n"
    "  end\n\n"
    "*Cookies*\n\n"
    "Cookies are text based. The interface can set, read and clear them. In "
    ":k:event:`on_complete<http.on_complete>`, when the cookie jar holds cookies, the property "
    ":k:prop:`cookies<http.cookies>` holds them as a list.";

// --- properties ---

// The outcome of a request is read-only; the extra headers and the cookie jar are assigned
// through the engine's setters.
constexpr PropertyDecl kHttpProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly},
    {.name = "url", .type = "string", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = "The URL of the last request."},
    {.name = "user", .type = "string", .offset = 296,
     .documentation = "The user name that goes with the password."},
    {.name = "password", .type = "string", .offset = 312,
     .documentation = "The password that goes with the user name."},
    {.name = "useragent", .type = "string", .offset = 328,
     .documentation = "The value of the \"User-Agent\" request header field: information about the user agent "
                      "that originates the request. Servers use it to trace interoperability problems, to tailor "
                      "responses to the limits of an agent, and for statistics of browsers and operating systems."},
    {.name = "receive_timeout", .type = "int32", .offset = 344,
     .documentation = "The time-out in milliseconds while waiting for data."},
    {.name = "connection_timeout", .type = "int32", .offset = 348,
     .documentation = "The time-out in milliseconds while waiting for the connection."},
    {.name = "additional_headers", .type = "string", .offset = 352, .flags = PropertyFlag::Setter,
     .documentation = "The extra request headers, to be filled with "
                      ":k:meth:`add_additional_header()<http.add_additional_header>`. An assignment while the state "
                      "is not stopped, complete or error has no effect. Reset on stop, on completion and on any "
                      "error from in_progress."},
    {.name = "status", .type = "int32", .offset = 368, .flags = PropertyFlag::ReadOnly,
     .documentation = "The HTTP status of the last request. Reset by any new request."},
    {.name = "content_type", .type = "string", .offset = 376, .flags = PropertyFlag::ReadOnly,
     .documentation = "The content type of the last request's result. Reset by any new request."},
    {.name = "result", .type = "data", .offset = 392, .flags = PropertyFlag::ReadOnly,
     .documentation = "The body that the last request returned, of the type that "
                      ":k:prop:`content_type<http.content_type>` names. Reset by any new request."},
    {.name = "response_headers", .type = "string", .offset = 416, .flags = PropertyFlag::ReadOnly,
     .documentation = "The response headers of the last request. Reset by any new request."},
    {.name = "additional_post_data", .type = "data", .offset = 432, .flags = PropertyFlag::ReadOnly,
     .documentation = "The extra post fields, filled with "
                      ":k:meth:`add_additional_post_data()<http.add_additional_post_data>`. Reset on stop, on "
                      "completion and on any error."},
    {.name = "cookies", .type = "list", .offset = 456, .flags = PropertyFlag::Setter,
     .documentation = "The cookie jar as a list. Assigning it has no effect in any state other than stopped "
                      "(error included). When :k:event:`on_complete<http::on_complete>` is raised the list holds "
                      "what the server added and is safe to read. The cookies present are sent with the following "
                      "requests, so a script that does not want that clears them first."},
};

// --- methods ---

constexpr const char kUrlDoc[] = "The URL to get.";

// The request methods answer whether the state allowed the request, as get() says; the add and
// clear methods act only in a stopped state.
constexpr MethodDecl kHttpMethods[] = {
    {.name = "stop", .result = "void",
     .documentation = "Stops the object. Harmless when the state is already a stopped state; otherwise it always "
                      "succeeds, and when it returns the object is stopped and safe to reuse."},
    {.name = "get", .result = "bool", .arguments = {{"string", "url", kUrlDoc}},
     .documentation = "Starts a GET request of the URL.\n\n"
                      "Returns true when the state allows a request; false when the object is not in the stopped, "
                      "error or complete state."},
    {.name = "get_headers", .result = "bool", .arguments = {{"string", "url", kUrlDoc}},
     .documentation = "Starts a request for the headers of the URL. The result is that of :k:meth:`get()<http.get>`."},
    {.name = "post", .result = "bool", .arguments = {{"string", "url", kUrlDoc}, {"data", "data", "The post data."}},
     .documentation = "Starts a POST of the data to the URL. The result is that of :k:meth:`get()<http.get>`."},
    {.name = "put", .result = "bool", .arguments = {{"string", "url", kUrlDoc}, {"data", "data", "The put data."}},
     .documentation = "Starts a PUT of the data to the URL. The result is that of :k:meth:`get()<http.get>`."},
    {.name = "patch", .result = "bool", .arguments = {{"string", "url"}, {"data", "data", "The patch data."}},
     .documentation = "Starts a PATCH of the URL with the data. The result is that of :k:meth:`get()<http.get>`."},
    {.name = "delete", .result = "bool", .arguments = {{"string", "url"}},
     .documentation = "Starts a DELETE of the URL. The result is that of :k:meth:`get()<http.get>`."},
    {.name = "put_file", .result = "bool",
     .arguments = {{"string", "url", kUrlDoc}, {"string", "filename", "The file to upload to the URL with PUT."}},
     .documentation = "Uploads a file to the URL with PUT. The result is that of :k:meth:`get()<http.get>`."},
    {.name = "get_file", .result = "bool",
     .arguments = {{"string", "url", kUrlDoc}, {"string", "filename", "The file name to save the URL's content to."}},
     .documentation = "Downloads the URL into a file. The result is that of :k:meth:`get()<http.get>`."},
    {.name = "add_additional_header", .result = "void",
     .arguments = {{"string", "name", "The name of the extra header."}, {"string", "value", "Its value."}},
     .documentation = "Adds a request header. Does nothing unless the state is stopped, complete or error."},
    {.name = "add_additional_post_data", .result = "void",
     .arguments = {{"string", "name", "The name of the extra post data."}, {"string", "value", "Its value."}},
     .documentation = "Adds a post field. Does nothing unless the state is stopped, complete or error."},
    {.name = "add_additional_post_file", .result = "bool",
     .arguments = {{"string", "name", "The name of the extra post data."},
                   {"string", "filename"},
                   {"string", "content_type",
                    "The value of the \"Content-type:\" key for the post data read from the file, for example "
                    "\"audio/mp3\". When not given it defaults to \"application/octet-stream\"."}},
     .documentation = "Adds a file to the post that :k:meth:`post()<http.post>` sends. Does nothing unless the state "
                      "is stopped, complete or error.\n\n"
                      "Returns false when no content type is given, with an error about the missing content type "
                      "in the log; false when the state does not allow adding, with an error saying so in the log; "
                      "true otherwise."},
    {.name = "clear_additional_headers", .result = "void",
     .documentation = "Removes the extra headers. Does nothing unless the state is stopped, complete or error."},
    {.name = "clear_additional_post_data", .result = "void",
     .documentation = "Removes the extra post fields. Does nothing unless the state is stopped, complete or error."},
    {.name = "clear_cookies", .result = "void", .documentation = "Empties the cookie jar."},
    // The earlier form, without the content type.
    {.name = "add_additional_post_file", .result = "void", .arguments = {{"string", "name"}, {"string", "filename"}},
     .note = "in 6.0.2, use http.add_additional_post_file(name, filename, content_type) instead.",
     .attributes = kRemoved},
};

// --- events ---

// One slot each, from the end of the stobj table.
constexpr MethodDecl kHttpEvents[] = {
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "failure_code", "One of the failure-code constants of the class."},
                   {"string", "error_description", "A meaningful description of the error."}},
     .documentation = "A request failed.\n\n"
                      "The failure code may map directly onto `libcurl's error codes "
                      "<https://curl.se/libcurl/c/libcurl-errors.html>`_; the codes of 1000 and above, from proxy "
                      "authentication required on, are unique to this class. When the code maps onto a libcurl "
                      "code, the description is libcurl's description of that error.",
     .vTableOffset = 32},
    {.name = "on_complete", .result = "void",
     .documentation = "A request completed successfully: :k:prop:`status<http.status>`, "
                      ":k:prop:`content_type<http.content_type>`, :k:prop:`result<http.result>` and "
                      ":k:prop:`response_headers<http.response_headers>` hold its artefacts.\n\n"
                      "Calling :k:meth:`get()<http.get>`, :k:meth:`put()<http.put>` or another request method "
                      "resets them, so a handler that starts a new request saves them in locals first.",
     .vTableOffset = 40},
    {.name = "on_progress", .result = "void",
     .arguments = {{"int64", "rx_bytes"}, {"int64", "rx_total"}, {"int64", "tx_bytes"}, {"int64", "tx_total"}},
     .documentation = "The progress of a request: the bytes received and to receive, sent and to send.\n\n"
                      "Not raised for every request: one that succeeds at once raises none. As in_progress is "
                      "transitory and changes asynchronously, a handler relies on its arguments only.",
     .vTableOffset = 48},
};

// --- constants ---

// The values of `state`.
constexpr ConstantDecl kHttpStates[] = {
    code("stopped", 0,
         "The default resting state; only the script starts the move from here to in_progress. The object accepts "
         "new requests (get, put, post, put_file, get_file, get_headers). Headers and post data added before a "
         "request that was then stopped are cleared."),
    code("in_progress", 1,
         "Entered from stopped: requests are under way. :k:event:`on_progress<http::on_progress>` is raised in this "
         "state unless the requests complete too quickly to need it. The object does not accept further requests."),
    code("complete", 2,
         "A variant of stopped, reached after a successful request. The object accepts new requests as in stopped. "
         "Headers and post data added before the request are cleared."),
    code("error", 3,
         "A request failed in some way. The details go to :k:event:`on_error<http::on_error>`, which the script is "
         "advised to implement. New requests are accepted. Headers and post data added before the request are "
         "cleared."),
};

// The values of the failure_code of on_error: libcurl's numbered error codes (the numbers libcurl
// no longer uses have none), then the class's own from 1000. Each text opens with its code.
constexpr ConstantDecl kHttpFailureCodes[] = {
    code("error_no_error", 0, "(0)\n\nAll is well; work goes on as usual."),
    code("error_unsupported_protocol", 1,
         "(1)\n\nThe URL used a protocol that this libcurl does not support. The support may be a build option that "
         "was not used, the protocol name may be misspelled, or libcurl may have no code for the protocol."),
    code("error_initialisation_failure", 2,
         "(2)\n\nVery early initialisation failed: most likely an internal error or a lack of resources, where "
         "something fundamental could not be done at start-up."),
    code("error_malformatted_url", 3, "(3)\n\nThe URL was not properly formatted."),
    code("error_not_built_in", 4,
         "(4)\n\nA requested feature, protocol or option was not built into this libcurl: it was not enabled, or "
         "explicitly disabled, when libcurl was built, and only a rebuilt libcurl provides it."),
    code("error_couldnt_resolve_proxy", 5, "(5)\n\nThe proxy could not be resolved: its host name was not resolved."),
    code("error_couldnt_resolve_host", 6, "(6)\n\nThe host could not be resolved: the given remote host name was not "
                                          "resolved."),
    code("error_couldnt_connect", 7, "(7)\n\nThe connection to the host or the proxy failed."),
    code("error_weird_server_reply", 8,
         "(8)\n\nAfter connecting, libcurl expects a certain reply from the server; the reply it got was strange or "
         "bad."),
    code("error_remote_access_denied", 9,
         "(9)\n\nAccess to the resource given in the URL was denied. For FTP this happens while changing to the "
         "remote directory."),
    code("error_ftp_accept_failed", 10,
         "(10)\n\nWhile waiting for the server to connect back in an active FTP session, an error code was sent "
         "over the control connection or similar."),
    code("error_ftp_weird_pass_reply", 11,
         "(11)\n\nAfter the FTP password was sent, the server returned an unexpected code instead of a proper "
         "reply."),
    code("error_ftp_accept_timeout", 12,
         "(12)\n\nIn an active FTP session, the time-out for the server to connect back expired."),
    code("error_ftp_weird_pasv_reply", 13,
         "(13)\n\nlibcurl got no sensible result from the server in response to a PASV or EPSV command. The server "
         "is flawed."),
    code("error_ftp_weird_227_format", 14,
         "(14)\n\nFTP servers answer a PASV command with a 227 line; libcurl could not parse that line."),
    code("error_ftp_cant_get_host", 15, "(15)\n\nAn internal failure to look up the host used for the new connection."),
    code("error_ftp_couldnt_set_type", 17,
         "(17) (16 is no longer a valid libcurl code)\n\nSetting the transfer mode to binary or ASCII failed."),
    code("error_partial_file", 18,
         "(18)\n\nA file transfer was shorter or longer than expected: the server first reported an expected "
         "transfer size and then delivered data that does not match it."),
    code("error_ftp_couldnt_retrieve_file", 19,
         "(19)\n\nThe server gave a weird reply to a RETR command, or the transfer completed with zero bytes."),
    code("error_quote_error", 21,
         "(21) (20 is no longer a valid libcurl code)\n\nOne of the custom QUOTE commands sent to the remote server "
         "returned an error code of 400 or higher (for FTP) or otherwise indicated that it did not succeed."),
    code("error_http_returned_error", 22,
         "(22)\n\nThe HTTP server returned an error code of 400 or higher, and libcurl was told to fail on "
         "errors."),
    code("error_write_error", 23,
         "(23)\n\nWriting received data to a local file failed, or a write callback returned an error."),
    code("error_upload_failed", 25,
         "(25) (24 is no longer a valid libcurl code)\n\nThe upload could not be started. For FTP, the server "
         "typically denied the STOR command."),
    code("error_read_error", 26, "(26)\n\nReading a local file failed, or a read callback returned an error."),
    code("error_out_of_memory", 27,
         "(27)\n\nA memory allocation failed. This is serious: things are badly wrong if it ever happens."),
    code("error_operation_timeout", 28, "(28)\n\nThe operation timed out: the specified time-out period was reached."),
    code("error_ftp_port_failed", 30,
         "(30) (29 is no longer a valid libcurl code)\n\nThe FTP PORT command returned an error. This mostly "
         "happens when no good enough address was given for libcurl to use."),
    code("error_ftp_couldnt_use_rest", 31,
         "(31)\n\nThe FTP REST command returned an error. This never happens with a sane server."),
    code("error_range_error", 33,
         "(33) (32 is no longer a valid libcurl code)\n\nThe server does not support or accept range requests."),
    code("error_post_error", 34, "(34)\n\nAn odd error that mostly comes from internal confusion."),
    code("error_ssl_connect_error", 35, "(35)\n\nA problem occurred somewhere in the SSL/TLS handshake."),
    code("error_bad_download_resume", 36,
         "(36)\n\nThe download could not be resumed because the given offset was outside the file."),
    code("error_file_couldnt_read_file", 37,
         "(37)\n\nA file given with FILE:// could not be opened, most likely because the path does not name an "
         "existing file."),
    code("error_ldap_couldnt_bind", 38, "(38)\n\nThe LDAP bind operation failed."),
    code("error_ldap_search_failed", 39, "(39)\n\nThe LDAP search failed."),
    code("error_function_not_found", 41,
         "(41) (40 is no longer a valid libcurl code)\n\nA function was not found: a required zlib function is "
         "missing."),
    code("error_aborted_by_callback", 42, "(42)\n\nA callback returned \"abort\" to libcurl."),
    code("error_bad_function_argument", 43, "(43)\n\nA function was called with a bad parameter."),
    code("error_interface_failed", 45,
         "(45) (44 is no longer a valid libcurl code)\n\nThe specified outgoing interface could not be used."),
    code("error_too_many_redirects", 47,
         "(47) (46 is no longer a valid libcurl code)\n\nToo many redirects: following redirects, libcurl reached "
         "the maximum number."),
    code("error_unknown_option", 48, "(48)\n\nAn option passed to libcurl is not recognised."),
    code("error_telnet_option_syntax", 49, "(49)\n\nA telnet option string was not properly formatted."),
    code("error_got_nothing", 52,
         "(52) (50 and 51 are no longer valid libcurl codes)\n\nThe server returned nothing, and in the "
         "circumstances getting nothing is an error."),
    code("error_ssl_engine_not_found", 53, "(53)\n\nThe specified crypto engine was not found."),
    code("error_ssl_engine_set_failed", 54, "(54)\n\nThe selected SSL crypto engine could not be set as the default."),
    code("error_send_error", 55, "(55)\n\nSending network data failed."),
    code("error_receive_error", 56, "(56)\n\nReceiving network data failed."),
    code("error_ssl_certificate_problem", 58,
         "(58) (57 is no longer a valid libcurl code)\n\nThere is a problem with the local client certificate."),
    code("error_ssl_cipher", 59, "(59)\n\nThe specified cipher could not be used."),
    code("error_ssl_ca_cert", 60,
         "(60)\n\nThe peer's certificate cannot be authenticated with the known CA certificates."),
    code("error_bad_content_encoding", 61, "(61)\n\nThe transfer encoding is not recognised."),
    code("error_ldap_invalid_url", 62, "(62)\n\nThe LDAP URL is invalid."),
    code("error_file_size_exceeded", 63, "(63)\n\nThe maximum file size was exceeded."),
    code("error_use_ssl_failed", 64, "(64)\n\nThe requested FTP SSL level could not be had."),
    code("error_send_failed_rewind", 65,
         "(65)\n\nA send operation had to rewind the data to send it again, and the rewinding failed."),
    code("error_ssl_engine_init_failed", 66, "(66)\n\nInitialising the SSL engine failed."),
    code("error_login_denied", 67, "(67)\n\nThe remote server refused the login."),
    code("error_tftp_not_found", 68, "(68)\n\nThe file was not found on the TFTP server."),
    code("error_tftp_perm", 69, "(69)\n\nA permission problem on the TFTP server."),
    code("error_remote_disk_full", 70, "(70)\n\nThe server is out of disk space."),
    code("error_tftp_illegal", 71, "(71)\n\nAn illegal TFTP operation."),
    code("error_tftp_unknown_id", 72, "(72)\n\nAn unknown TFTP transfer id."),
    code("error_remote_file_exists", 73, "(73)\n\nThe file already exists and is not overwritten."),
    code("error_tftp_no_such_user", 74, "(74)\n\nA properly working TFTP server never returns this error."),
    code("error_conv_failed", 75, "(75)\n\nA character conversion failed."),
    code("error_conv_required", 76, "(76)\n\nThe caller must register conversion callbacks."),
    code("error_ssl_bad_file", 77,
         "(77)\n\nThe SSL CA certificate could not be read (is the path right? are the access rights?)."),
    code("error_remote_file_not_found", 78, "(78)\n\nThe resource that the URL names does not exist."),
    code("error_ssh_error", 79, "(79)\n\nAn unspecified error occurred during the SSH session."),
    code("error_ssl_shutdown_failed", 80, "(80)\n\nThe SSL connection could not be shut down."),
    code("error_socket_not_ready_try_again", 81,
         "(81)\n\nThe socket is not ready to send or receive: wait until it is ready and try again."),
    code("error_ssl_crl_bad_file", 82, "(82)\n\nThe CRL file could not be loaded."),
    code("error_ssl_issuer_error", 83, "(83)\n\nThe issuer check failed."),
    code("error_ftp_pret_failed", 84,
         "(84)\n\nThe FTP server does not understand the PRET command at all, or does not support the given "
         "argument."),
    code("error_rtsp_cseq_error", 85, "(85)\n\nThe RTSP CSeq numbers do not match."),
    code("error_rtsp_session_error", 86, "(86)\n\nThe RTSP session identifiers do not match."),
    code("error_ftp_bad_file_list", 87, "(87)\n\nThe FTP file list could not be parsed (in an FTP wildcard download)."),
    code("error_chunk_failed", 88, "(88)\n\nA chunk callback reported an error."),
    code("error_no_connection_available", 89,
         "(89)\n\nNo connection is available; the request waits in a queue. For libcurl's internal use only."),
    code("error_proxy_authentication_required", 1000,
         "(1000)\n\nThe proxy requires authentication before the request can go on."),
    code("error_http_status_indicates_failure", 1001,
         "(1001)\n\nlibcurl did not handle it, and the HTTP status returned is 400 or above."),
    code("error_task_exception", 1002, "(1002)\n\nThe thread of the HTTP request ended with an unhandled exception."),
    code("error_unknown_bad_thing_happen", 1003, "(1003)\n\nlibcurl returned a failure that is not recognised."),
};
static_assert(std::size(kHttpFailureCodes) == 83);

constexpr auto kHttpConstants = joinRows(kHttpStates, kHttpFailureCodes);

constexpr TypeDecl kHttp{
    .name = "http",
    .size = 488,
    .alignment = 8,
    .tail = 488,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kHttpProperties,
    .constants = kHttpConstants,
    .methods = kHttpMethods,
    .events = kHttpEvents,
    .documentation = kHttpDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::http{&kHttp, 1};

}  // namespace type_library
