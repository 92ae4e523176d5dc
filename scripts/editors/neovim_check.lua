-- Run after the README's init.lua has opened the project's start file: waits for the known
-- diagnostic, then uses the README's keys and commands as a user would, in the order that
-- scripts/check-editors gives (the code action, both forms of the fixes, the document's
-- formatting, a hover at once after it, completion in Insert mode, the definitions in the project
-- and in the library, both forms of the formatting of all files, hovers overtaken by changes,
-- references and document symbols, the user's typing while the workspace commands run, and last
-- a method typed from its head down), answers the questions as the user would, and writes what
-- the editor got,
-- with the texts of the project's files after each edit and the client's warnings and errors, to
-- the JSON file $CHECK_RESULT. With $CHECK_MISSING set the server is not on the PATH, and only
-- what the editor said is written. $CHECK_SPACES, $CHECK_OPENED, $CHECK_TYPED_ON, $CHECK_OTHER and
-- $CHECK_MODEL choose the runs of their own below ($CHECK_MODEL: the moments of the model project,
-- a class typed again above the include of its file and the hover of a class on a base that does
-- not exist).
local probe = vim.fn.json_decode(os.getenv("CHECK_PROBE"))
local keys = probe.keys.neovim
local buffer = vim.api.nvim_get_current_buf()
local folder = vim.fn.getcwd()
local result = { editor = "Neovim " .. tostring(vim.version().major) .. "." .. tostring(vim.version().minor)
  .. "." .. tostring(vim.version().patch), diagnostics = {}, completion = {}, definitions = {}, asked = {},
  offered = {}, texts = {}, overtaken = {}, references = {}, symbols = {}, problems = {} }
local deadline = probe.seconds * 1000

local function text_of(b) return table.concat(vim.api.nvim_buf_get_lines(b, 0, -1, false), "\n") .. "\n" end
local function feed(typed, mode)
  vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes(typed, true, false, true), mode, false)
end
local function go(position) vim.api.nvim_win_set_cursor(0, { position[1] + 1, position[2] }) end
local function diagnostics()
  local out = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    table.insert(out, { message = d.message, severity = d.severity, range = { d.lnum, d.col, d.end_lnum, d.end_col } })
  end
  return out
end
local function shows(message)
  return function()
    for _, d in ipairs(vim.diagnostic.get(buffer)) do
      if d.message == message then return true end
    end
    return false
  end
end

-- The project's files as the editor holds them: a loaded buffer's text, else the file's.
local function texts(files)
  local out = {}
  for _, file in ipairs(files or probe.files) do
    local path = folder .. "/" .. file
    out[file] = table.concat(vim.fn.readfile(path), "\n") .. "\n"
    for _, b in ipairs(vim.api.nvim_list_bufs()) do
      if vim.api.nvim_buf_is_loaded(b) and vim.api.nvim_buf_get_name(b) == path then out[file] = text_of(b) end
    end
  end
  return out
end
local function until_changed(before)
  vim.wait(deadline, function() return not vim.deep_equal(texts(), before) end, 50)
end
local function floating()
  for _, window in ipairs(vim.api.nvim_list_wins()) do
    if vim.api.nvim_win_get_config(window).relative ~= "" then return window end
  end
end
local function hover_text()
  local float = floating()
  if not float then return nil end
  local text = table.concat(vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(float), 0, -1, false), "\n")
  vim.api.nvim_win_close(float, true)
  return text
end

-- The user's answers: the first action of the server's question (the client asks through
-- inputlist), the first code action offered. Where the user types on after "fix all"
-- ($CHECK_TYPED_ON), nothing answers for the user: the editor asks as it does.
local typed_on = os.getenv("CHECK_TYPED_ON")
if not typed_on then
  vim.fn.inputlist = function(choices)
    table.insert(result.asked, choices[1])
    return 1
  end
end
vim.ui.select = function(items, options, on_choice)
  for _, item in ipairs(items) do table.insert(result.offered, ((options.format_item or tostring)(item))) end
  on_choice(items[1], 1)
end

-- What each hover got: its answer, or the error it was answered with (the client's own handler
-- still decides what the user sees).
local answers, answered_at = {}, {}
local hover_handler = vim.lsp.handlers["textDocument/hover"]
vim.lsp.handlers["textDocument/hover"] = function(err, ...)
  table.insert(answers, err and (tostring(err.code) .. " " .. tostring(err.message)) or "a hover")
  table.insert(answered_at, vim.loop.hrtime())
  return hover_handler(err, ...)
end

-- The server's messages that ask nothing, below a warning (the count of the fixes is one), which
-- the client shows as "LSP[name][Info] ...".
result.told = {}
local show_message = vim.lsp.handlers["window/showMessage"]
vim.lsp.handlers["window/showMessage"] = function(err, params, ...)
  if params and params.type >= vim.lsp.protocol.MessageType.Info then table.insert(result.told, params.message) end
  return show_message(err, params, ...)
end

-- What the editor showed the user from `mark` on: messages and notifications at WARN and above,
-- other than the server's questions and its messages below a warning.
local function message_lines()
  local shown, out = {}, {}
  for _, question in ipairs(result.asked) do shown[question] = true end
  for _, told in ipairs(result.told) do shown[told] = true end
  for _, line in ipairs(vim.split(vim.api.nvim_exec("messages", true), "\n")) do
    if line ~= "" and not shown[line] and not shown[line:match("^LSP%[[^%]]*%]%[%a+%] (.*)$") or ""] then
      table.insert(out, line)
    end
  end
  return out
end
local function mark() return { notified = #check_notified, messages = #message_lines() } end
local function shown_since(from)
  local out = vim.list_slice(check_notified, from.notified + 1)
  for _, line in ipairs(vim.list_slice(message_lines(), from.messages + 1)) do
    if not vim.tbl_contains(out, line) then table.insert(out, line) end
  end
  return out
end

-- A list that a key fills (the quickfix list) and the window it opens, closed again.
local function listed(key)
  vim.fn.setqflist({}, " ", { title = "check" })
  feed(key, "x")
  vim.wait(deadline, function() return vim.fn.getqflist({ title = 1 }).title ~= "check" end, 50)
  local items = vim.fn.getqflist()
  vim.cmd("cclose")
  vim.api.nvim_set_current_buf(buffer)
  return items
end

-- One step that edits: `run` it and keep the texts once the edit is in (a fix command's edit is
-- in when the server tells its count of the fixes: in a message, or in a question where fixes
-- were left out). Then the user pauses before the next command, long enough for the client to
-- send the changes it holds back, unless the next key comes `at_once`.
local function edit(step, run, at_once)
  local before, asked, told = texts(), #result.asked, #result.told
  vim.api.nvim_set_current_buf(buffer)
  run()
  if step == "fix" or step == "fix_every" then
    vim.wait(deadline, function()
      local counts = vim.list_extend(vim.list_slice(result.asked, asked + 1), vim.list_slice(result.told, told + 1))
      for _, count in ipairs(counts) do
        if count:find(probe.question, 1, true) then return true end
      end
      return false
    end, 50)
  else
    until_changed(before)
  end
  result.texts[step] = texts()
  if not at_once then vim.wait(probe.pause_ms) end
end
local function command(step) return function() vim.cmd(keys[step]:sub(2)) end end

-- A line typed after the line `anchor`: the line with all but its last characters, then those,
-- as keys come (the client sends the first change at once when its last is long past, and the
-- next one after its debounce).
local function type_after(b, anchor, line)
  for number, text in ipairs(vim.api.nvim_buf_get_lines(b, 0, -1, false)) do
    if text == anchor then
      local head = line:sub(1, #line - 2)
      vim.api.nvim_buf_set_lines(b, number, number, false, { head })
      vim.api.nvim_buf_set_text(b, number, #head, number, #head, { line:sub(#line - 1) })
      return
    end
  end
  error("no line " .. anchor)
end

local function run()
  vim.wait(deadline, shows(probe.message), 50)
  result.diagnostics = diagnostics()
  -- Every key and command of the table is there for the buffer: a user command, the omnifunc that
  -- the completion keys call, or a mapping of the buffer.
  result.checked, result.unbound = keys.all, {}
  for _, entry in ipairs(keys.all) do
    local bound
    if entry:sub(1, 1) == ":" then
      bound = vim.fn.exists(entry) == 2
    elseif entry == "<C-x><C-o>" then
      bound = vim.bo[buffer].omnifunc == "v:lua.vim.lsp.omnifunc"
    else
      bound = (vim.fn.maparg(entry, "n", false, true).buffer or 0) == 1
    end
    if not bound then table.insert(result.unbound, entry) end
  end

  edit("action", function() go(probe.action) feed(keys.action, "x") end)
  edit("fix", command("fix"))
  edit("fix_every", command("fix_every"))
  -- The hover comes at once after the formatting, which also took away the file's empty last
  -- line: the time until its answer.
  edit("format_document", function() feed(keys.format_document, "x") end, true)

  go(probe.hover)
  local answered = #answers
  local asked_at = vim.loop.hrtime()
  feed(keys.hover, "x")
  vim.wait(deadline, function() return #answers > answered and (answers[#answers] ~= "a hover" or floating()) end, 50)
  if #answers > answered then result.format_hover_ms = (answered_at[answered + 1] - asked_at) / 1e6 end
  result.hover = hover_text()

  -- Insert mode after the dot, then the completion keys; a timer reads the menu once the answer
  -- filled it and leaves Insert mode, which ends the typed keys.
  go({ probe.completion[1], probe.completion[2] - 1 })
  local until_ = vim.loop.now() + deadline
  vim.fn.timer_start(50, function(timer)
    local items = vim.fn.complete_info({ "items" }).items
    if #items > 0 or vim.loop.now() > until_ then
      for _, item in ipairs(items) do table.insert(result.completion, item.word) end
      vim.fn.timer_stop(timer)
      feed("<C-e><Esc>", "n")
    end
  end, { ["repeat"] = -1 })
  feed("a" .. keys.completion, "x!")

  for _, position in ipairs(probe.definitions) do
    vim.api.nvim_set_current_buf(buffer)
    go(position)
    feed(keys.definition, "x")
    vim.wait(deadline, function() return vim.api.nvim_get_current_buf() ~= buffer end, 50)
    if vim.api.nvim_get_current_buf() ~= buffer then
      table.insert(result.definitions, { file = vim.api.nvim_buf_get_name(0), line = vim.api.nvim_get_current_line() })
    end
  end

  edit("format", command("format"))
  -- A hover at once after the every-file formatting's edit, then a hover while a typed change
  -- waits for its analysis and one more character typed: nothing may be shown of the hovers that
  -- newer changes overtake.
  local function overtaken(step, run)
    local from, answered_before = mark(), #answers
    run()
    vim.wait(deadline, function() return #answers > answered_before end, 50)
    vim.wait(100)
    result.overtaken[step] = { answer = answers[answered_before + 1], shown = shown_since(from), hover = hover_text() }
  end
  overtaken("format_every", function()
    edit("format_every", command("format_every"), true)
    go(probe.hover)
    feed(keys.hover, "x")
  end)
  local function type_one() go(probe.typed) feed("Ax<Esc>", "x") end
  overtaken("typed", function()
    type_one()
    go(probe.hover)
    feed(keys.hover, "x")
    vim.wait(200)
    type_one()
  end)

  go(probe.references)
  for _, item in ipairs(listed(keys.references)) do
    table.insert(result.references, { file = vim.api.nvim_buf_get_name(item.bufnr), line = item.lnum - 1 })
  end
  for _, item in ipairs(listed(keys.symbols)) do table.insert(result.symbols, item.text) end

  -- The fixes reach the server: its next diagnostics are the error alone.
  vim.wait(deadline, function() return #vim.diagnostic.get(buffer) == 1 and shows(probe.message)() end, 50)
  result.diagnostics_after = diagnostics()
  result.changed_elsewhere = {}
  for _, b in ipairs(vim.api.nvim_list_bufs()) do
    if vim.api.nvim_buf_is_loaded(b) and vim.bo[b].modified then
      table.insert(result.changed_elsewhere, vim.api.nvim_buf_get_name(b))
    end
  end

  -- The user types while a workspace command runs: a line in the start file right after the
  -- command (the edit comes later), and one in another buffer, shown in a window of a split, just
  -- before it (the client sends another buffer's changes after its debounce).
  result.race_typed, result.race_texts, result.race_refusals = {}, {}, {}
  local function buffer_of(file)
    local path = folder .. "/" .. file
    for _, b in ipairs(vim.api.nvim_list_bufs()) do
      if vim.api.nvim_buf_is_loaded(b) and vim.api.nvim_buf_get_name(b) == path then return b end
    end
    error("no buffer of " .. file)
  end
  -- Until the texts differ from `before` and have stayed as they are for a second.
  local function settled(before)
    local seen, since = before, vim.loop.now()
    vim.wait(deadline, function()
      local now = texts()
      if not vim.deep_equal(now, seen) then seen, since = now, vim.loop.now() end
      return not vim.deep_equal(now, before) and vim.loop.now() - since > 1000
    end, 50)
  end
  local function refusals() return #vim.tbl_filter(function(line) return line:find("newer than edits", 1, true) end,
                                                   message_lines()) end
  for _, race in ipairs(probe.races) do
    local refused = refusals()
    local b = buffer_of(race.file)
    vim.api.nvim_set_current_buf(buffer)
    if race.step == "race_before" then
      vim.cmd("split")
      vim.api.nvim_win_set_buf(0, b)
    end
    type_after(b, race.after, race.first)
    vim.wait(probe.pause_ms)
    if race.step == "race_before" then
      type_after(b, race.first, race.second)
      vim.cmd("wincmd p")
      command(race.command)()
    else
      command(race.command)()
      type_after(b, race.first, race.second)
    end
    local typed = texts()
    result.race_typed[race.step] = typed
    settled(typed)
    result.race_texts[race.step] = texts()
    result.race_refusals[race.step] = refusals() - refused
    if race.step == "race_before" then vim.cmd("only") end
  end

  -- A method written key by key from its head down below the document's last line: before its
  -- `end` is typed, the completion keys after its last "." offer the members, and the outline
  -- lists it beside the others. Each key is typed at the end of its line in Insert mode of its own.
  result.typed_method = { completion = {}, symbols = {} }
  vim.api.nvim_set_current_buf(buffer)
  feed("G", "x")
  for _, line in ipairs(probe.method) do
    feed("o<Esc>", "x")
    for character in line:gmatch(".") do
      feed("A" .. character .. "<Esc>", "x")
      vim.wait(5)
    end
  end
  local typed_until = vim.loop.now() + deadline
  vim.fn.timer_start(50, function(timer)
    local items = vim.fn.complete_info({ "items" }).items
    if #items > 0 or vim.loop.now() > typed_until then
      for _, item in ipairs(items) do table.insert(result.typed_method.completion, item.word) end
      vim.fn.timer_stop(timer)
      feed("<C-e><Esc>", "n")
    end
  end, { ["repeat"] = -1 })
  feed("a" .. keys.completion, "x!")
  for _, item in ipairs(listed(keys.symbols)) do table.insert(result.typed_method.symbols, item.text) end
end

-- The run on the spaces project: "format all files" first thing, and a line typed key by key
-- below the anchor line meanwhile, a key every few milliseconds from a timer (an empty line
-- inserted for a line break, the characters appended to the line's end), until the texts settle.
local function run_spaces()
  local spaces = probe.spaces
  vim.wait(deadline, shows(probe.message), 50)
  vim.api.nvim_set_current_buf(buffer)
  local newer = function()
    return #vim.tbl_filter(function(line) return line:find("newer than edits", 1, true) end, message_lines())
  end
  local refused = newer()
  command("format_every")()
  local row, typed = spaces.line, 0
  local timer = vim.fn.timer_start(spaces.key_ms, function()
    typed = typed + 1
    local key = spaces.typed:sub(typed, typed)
    if key == "\n" then
      vim.api.nvim_buf_set_lines(buffer, row + 1, row + 1, false, { "" })
      row = row + 1
    else
      local line = vim.api.nvim_buf_get_lines(buffer, row, row + 1, false)[1]
      vim.api.nvim_buf_set_text(buffer, row, #line, row, #line, { key })
    end
  end, { ["repeat"] = #spaces.typed })
  vim.wait(deadline, function() return typed >= #spaces.typed end, 10)
  vim.fn.timer_stop(timer)
  result.spaces_typed = true
  -- Until the texts have stayed as they are for two seconds.
  local seen, since = texts(spaces.files), vim.loop.now()
  vim.wait(deadline, function()
    local now = texts(spaces.files)
    if not vim.deep_equal(now, seen) then seen, since = now, vim.loop.now() end
    return vim.loop.now() - since > 2000
  end, 50)
  result.spaces_texts = texts(spaces.files)
  result.spaces_refusals = newer() - refused
end

-- The run on the large project: "format all files" for every file (with $CHECK_OPENED_PENDING
-- the user types at the end of the start file's first line in the command's tick), and at the moment
-- $CHECK_OPENED ("tick": in the command's tick; a number: so many milliseconds after the command;
-- "none": nobody types) the user opens the target file, which is not open, in a window of a split
-- and types a line below its anchor. Then waits until every text is what it must end as
-- ($CHECK_OPENED_EXPECTED: the formatted texts, or where the client had loaded the file for its
-- edit before the user opened it, those with the line as typed), until what the user typed is
-- lost or changed, or until a warning is shown (other than the client's of each stale edit);
-- where nobody types, until the command is answered. Notes when each edit came,
-- what it named and what the client answered.
local function run_opened()
  local opened, moment = probe.opened, os.getenv("CHECK_OPENED")
  local expected = os.getenv("CHECK_OPENED_EXPECTED")
  expected = expected and vim.fn.json_decode(table.concat(vim.fn.readfile(expected), "\n"))
  local target = folder .. "/" .. opened.target
  vim.wait(deadline, shows(probe.message), 50)
  vim.api.nvim_set_current_buf(buffer)
  local start = vim.loop.hrtime()
  local function since() return (vim.loop.hrtime() - start) / 1e6 end
  local events = {}
  local function note(what) table.insert(events, string.format("%.1f ms %s", since(), what)) end
  result.opened_events, result.opened_edits = events, 0
  local apply = vim.lsp.handlers["workspace/applyEdit"]
  vim.lsp.handlers["workspace/applyEdit"] = function(err, params, ctx, ...)
    result.opened_edits = result.opened_edits + 1
    result.opened_first_edit_ms = result.opened_first_edit_ms or since()
    local documents = {}
    for _, change in ipairs(params.edit.documentChanges or {}) do
      table.insert(documents, { change.textDocument.uri, vim.fn.json_encode(change.textDocument.version) })
    end
    for uri in pairs(params.edit.changes or {}) do table.insert(documents, { uri, "none" }) end
    local named = {}
    for _, document in ipairs(documents) do
      if vim.uri_to_fname(document[1]) == target then
        table.insert(named, opened.target .. " version " .. document[2])
      end
    end
    local others = #documents - #named
    if others > 0 then table.insert(named, others .. " other file" .. (others == 1 and "" or "s")) end
    local what = table.concat(named, ", ")
    note("edit of " .. what .. " comes")
    local answer = apply(err, params, ctx, ...)
    note("edit of " .. what .. " answered: applied " .. tostring(answer and answer.applied))
    return answer
  end
  -- The command's answer, through the client's request that the README's command calls.
  local client = vim.lsp.get_active_clients()[1]
  local request, answered = client.request, false
  client.request = function(method, params, handler, ...)
    if method == "workspace/executeCommand" then
      local handle = handler
      handler = function(...)
        answered = true
        note("the command is answered")
        return handle(...)
      end
    end
    return request(method, params, handler, ...)
  end
  local typed
  local function open_and_type()
    result.opened_hit = vim.fn.bufloaded(target) == 0
    note(result.opened_hit and "the user opens the file and types"
         or "the user types into the file, which the client loaded for its edit")
    vim.cmd("split " .. vim.fn.fnameescape(target))
    type_after(vim.api.nvim_get_current_buf(), opened.anchor, opened.typed)
    typed = texts(opened.files)
  end
  note("the command is sent")
  command("format_every")()
  if os.getenv("CHECK_OPENED_PENDING") then
    local first = vim.api.nvim_buf_get_lines(buffer, 0, 1, false)[1]
    vim.api.nvim_buf_set_text(buffer, 0, #first, 0, #first, { opened.pending })
    note("the user types in the start file")
  end
  if moment == "tick" then
    open_and_type()
  elseif moment ~= "none" then
    result.opened_delay_ms = tonumber(moment)
    vim.defer_fn(open_and_type, result.opened_delay_ms)
  end
  if moment == "none" then
    vim.wait(deadline, function() return answered end, 10)
  else
    local function bare(text) return (text:gsub("%s", "")) end
    local function warnings()
      local lines = vim.tbl_filter(function(line) return not line:find("newer than edits", 1, true) end,
                                   message_lines())
      return #check_notified + #lines
    end
    local shown = warnings()
    vim.wait(deadline, function()
      if not typed then return false end
      if warnings() > shown then return true end
      local now = texts(opened.files)
      local wanted = expected[result.opened_hit and "formatted" or "typed_after"]
      if vim.deep_equal(now, wanted) then return true end
      return bare(now[opened.target]) ~= bare(typed[opened.target])
    end, 20)
  end
  note("the texts are read")
  result.opened_texts = texts(opened.files)
end

-- The diagnostics of a buffer that say `message`: their line and the related information that
-- came with them (file and line each).
local function model_reports(b, message)
  local out = {}
  for _, d in ipairs(vim.diagnostic.get(b)) do
    if d.message == message then
      local lsp = d.user_data and d.user_data.lsp
      local related = nil
      if lsp then
        related = {}
        for _, r in ipairs(lsp.relatedInformation or {}) do
          table.insert(related, { file = vim.uri_to_fname(r.location.uri), line = r.location.range.start.line })
        end
      end
      table.insert(out, { message = d.message, line = d.lnum, related = related })
    end
  end
  return out
end

-- The model project: a class of the included file typed again above the include; then that file
-- opened, its diagnostics and its outline.
local function model_redeclared(model)
  vim.api.nvim_set_current_buf(buffer)
  vim.api.nvim_buf_set_lines(buffer, 0, 0, false, model.typed)
  vim.wait(deadline, function() return #model_reports(buffer, model.redeclared) > 0 end, 50)
  result.model.typed_here = model_reports(buffer, model.redeclared)
  vim.cmd("edit " .. vim.fn.fnameescape(folder .. "/" .. model.left_out))
  local left_out = vim.api.nvim_get_current_buf()
  vim.wait(deadline, function()
    return #model_reports(left_out, model.redeclared) > 0 and #model_reports(left_out, model.body_report) > 0
  end, 50)
  result.model.left_out_diagnostics = vim.list_extend(model_reports(left_out, model.redeclared),
                                                      model_reports(left_out, model.body_report))
  vim.fn.setqflist({}, " ", { title = "check" })
  feed(keys.symbols, "x")
  vim.wait(deadline, function() return vim.fn.getqflist({ title = 1 }).title ~= "check" end, 50)
  result.model.left_out_symbols = {}
  for _, item in ipairs(vim.fn.getqflist()) do table.insert(result.model.left_out_symbols, item.text) end
  vim.cmd("cclose")
  vim.api.nvim_set_current_buf(buffer)
end

-- The model project: a class on a base that does not exist typed at the end of the start file,
-- hovered where a global names it.
local function model_hover(model)
  vim.api.nvim_set_current_buf(buffer)
  local count = vim.api.nvim_buf_line_count(buffer)
  vim.api.nvim_buf_set_lines(buffer, count, count, false, model.base_typed)
  vim.wait(deadline, shows(model.base_report), 50)
  for number, text in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
    if text == model.hovered then go({ number - 1, 1 }) end
  end
  local answered = #answers
  feed(keys.hover, "x")
  vim.wait(deadline, function() return #answers > answered and floating() end, 50)
  result.model.base_hover = hover_text()
end

local function run_model()
  vim.wait(deadline, shows(probe.message), 50)
  result.model = {}
  model_redeclared(probe.model)
  model_hover(probe.model)
end

-- Calls `then_` once `condition` holds, or once the deadline has passed, from a timer: the editor
-- meanwhile reads the user's keys as it does between commands.
local function poll(condition, then_)
  local until_ = vim.loop.now() + deadline
  local timer = vim.loop.new_timer()
  timer:start(50, 50, vim.schedule_wrap(function()
    if timer:is_closing() then return end
    if condition() or vim.loop.now() > until_ then
      timer:close()
      then_()
    end
  end))
end
-- Until the start file's text has stayed as it is for a second and a half.
local function steady()
  local seen, since = text_of(buffer), vim.loop.now()
  return function()
    local now = text_of(buffer)
    if now ~= seen then seen, since = now, vim.loop.now() end
    return vim.loop.now() - since > 1500
  end
end

-- The run on the project whose two fixes overlap ($CHECK_TYPED_ON): once its diagnostics are
-- there, "fix all" for the open documents, and the user types on at once, a key every few
-- milliseconds as the editor takes keys from the user: the lines of the probe below the last line,
-- one after the other, until a line ends at least `after` keys after the server's count was shown
-- (or the lines run out), and then <Esc>. Once all is typed and the text has settled, the text,
-- the mode, the lines typed and what the editor showed are kept; then the command again, as the
-- count says to go on, and the text once it has settled. Ends with `done`, as the editor runs on
-- meanwhile.
local function run_typed_on(done)
  local typing = probe.typed_on
  poll(function() return #vim.diagnostic.get(buffer) >= typing.diagnostics end, function()
    local run = { diagnostics = diagnostics(), lines = 0, keys = 0 }
    result.typed_on = run
    vim.api.nvim_set_current_buf(buffer)
    command("fix")()
    local pending, finished = { "G", "o" }, false
    local function next_key()
      if #pending == 0 then
        run.lines = run.lines + 1
        for character in typing.lines[run.lines]:gmatch(".") do table.insert(pending, character) end
        local enough = run.shown_at and run.keys + #pending - run.shown_at >= typing.after
        table.insert(pending, (enough or run.lines == #typing.lines) and "<Esc>" or "<CR>")
      end
      return table.remove(pending, 1)
    end
    local keys_timer = vim.loop.new_timer()
    keys_timer:start(typing.key_ms, typing.key_ms, vim.schedule_wrap(function()
      if finished then return end
      -- How many keys had been typed when the count was first shown.
      if not run.shown_at then
        for _, line in ipairs(message_lines()) do
          if line:find(probe.question, 1, true) then run.shown_at = run.keys end
        end
      end
      local key = next_key()
      vim.api.nvim_input(key)
      run.keys = run.keys + 1
      if key == "<Esc>" then
        finished = true
        keys_timer:close()
      end
    end))
    local settled = steady()
    poll(function() return finished and settled() end, function()
      run.text = text_of(buffer)
      run.mode = vim.api.nvim_get_mode().mode
      run.shown = message_lines()
      local before = text_of(buffer)
      command("fix")()
      local again = steady()
      poll(function() return text_of(buffer) ~= before and again() end, function()
        run.continued = text_of(buffer)
        done()
      end)
    end)
  end)
end

-- The run with a second project ($CHECK_OTHER, its start file): once the start file's diagnostics
-- are there, the other project's start file opened as well; for each buffer, the folders of the
-- clients that serve it, its diagnostics and its outline once the other one's have come.
local function run_two_projects()
  vim.wait(deadline, shows(probe.message), 50)
  local other = os.getenv("CHECK_OTHER")
  vim.cmd("edit " .. vim.fn.fnameescape(other))
  local second = vim.api.nvim_get_current_buf()
  vim.wait(deadline, function() return #vim.diagnostic.get(second) > 0 end, 50)
  vim.wait(probe.pause_ms)
  result.projects = {}
  for _, b in ipairs({ buffer, second }) do
    local folders = {}
    for _, client in pairs(vim.lsp.buf_get_clients(b)) do table.insert(folders, client.config.root_dir) end
    local symbols = {}
    local answers = vim.lsp.buf_request_sync(b, "textDocument/documentSymbol",
                                             { textDocument = vim.lsp.util.make_text_document_params(b) }, deadline)
    for _, answer in pairs(answers or {}) do
      for _, symbol in ipairs(answer.result or {}) do
        table.insert(symbols, { name = symbol.name, detail = symbol.detail or "" })
      end
    end
    local found = {}
    for _, d in ipairs(vim.diagnostic.get(b)) do table.insert(found, d.message) end
    -- A hover on the name of the probe, where the buffer has it.
    local hover
    for number, line in ipairs(vim.api.nvim_buf_get_lines(b, 0, -1, false)) do
      local column = line:find(probe.other_hover, 1, true)
      if column and not hover then
        local params = { textDocument = vim.lsp.util.make_text_document_params(b),
                         position = { line = number - 1, character = column - 1 } }
        for _, answer in pairs(vim.lsp.buf_request_sync(b, "textDocument/hover", params, deadline) or {}) do
          local contents = answer.result and answer.result.contents
          hover = type(contents) == "table" and (contents.value or vim.fn.json_encode(contents)) or contents
        end
      end
    end
    table.insert(result.projects, { file = vim.api.nvim_buf_get_name(b), folders = folders,
                                    diagnostics = found, symbols = symbols, hover = hover })
  end
  result.clients = #vim.lsp.get_active_clients()
end

local function finish()
  vim.list_extend(result.problems, check_notified)
  -- The client prints the server's question before it asks it: that line is the question, not a
  -- complaint. While the user typed into a command's edits, the client says so of each edit it
  -- found stale, as it should.
  for _, line in ipairs(message_lines()) do
    local typed_meanwhile = (result.race_typed and next(result.race_typed)) or result.spaces_typed
      or result.opened_hit ~= nil
    -- The count that the README's set-up shows of the question is what the user is to see.
    local count = typed_on and line:find(probe.question, 1, true)
    if not (typed_meanwhile and line:find("newer than edits", 1, true)) and not count then
      table.insert(result.problems, "message: " .. line)
    end
  end
  local log = io.open(vim.lsp.get_log_path())
  if log then
    for line in log:lines() do
      if line:match("^%[WARN%]") or line:match("^%[ERROR%]") then table.insert(result.problems, "lsp.log: " .. line) end
    end
    log:close()
  end
  vim.fn.writefile({ vim.fn.json_encode(result) }, os.getenv("CHECK_RESULT"))
  vim.cmd("qall!")
end

if os.getenv("CHECK_MISSING") then
  finish()
elseif typed_on then
  local ok, failure = pcall(run_typed_on, function()
    local done, problem = pcall(finish)
    if not done then
      table.insert(result.problems, "Lua error: " .. tostring(problem))
      vim.fn.writefile({ vim.fn.json_encode(result) }, os.getenv("CHECK_RESULT"))
      vim.cmd("qall!")
    end
  end)
  if not ok then
    table.insert(result.problems, "Lua error: " .. tostring(failure))
    finish()
  end
else
  local runs = { spaces = run_spaces, opened = run_opened, other = run_two_projects, model = run_model }
  local ok, failure = pcall(runs[os.getenv("CHECK_SPACES") and "spaces" or os.getenv("CHECK_OPENED") and "opened"
                                 or os.getenv("CHECK_OTHER") and "other" or os.getenv("CHECK_MODEL") and "model"]
                            or run)
  if not ok then table.insert(result.problems, "Lua error: " .. tostring(failure)) end
  finish()
end
