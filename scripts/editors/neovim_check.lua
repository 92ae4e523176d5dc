-- Run after the README's init.lua has opened the project's start file: waits for the known
-- diagnostic, then uses the README's keys as a user would (hover, completion in Insert mode, the
-- definitions in the project and in the library) and its two workspace commands, answers the
-- server's question as the user would, and writes what the editor got, with the client's
-- warnings and errors, to the JSON file $CHECK_RESULT. With $CHECK_MISSING set the server is not
-- on the PATH, and only what the editor said is written.
local probe = vim.fn.json_decode(os.getenv("CHECK_PROBE"))
local keys = probe.keys.neovim
local buffer = vim.api.nvim_get_current_buf()
local result = { editor = "Neovim " .. tostring(vim.version().major) .. "." .. tostring(vim.version().minor)
  .. "." .. tostring(vim.version().patch), diagnostics = {}, completion = {}, definitions = {}, asked = {},
  problems = {} }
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

-- The user's answer to the server's question (the client asks through inputlist): the first action.
vim.fn.inputlist = function(choices)
  table.insert(result.asked, choices[1])
  return 1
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

  go(probe.hover)
  feed(keys.hover, "x")
  local float
  vim.wait(deadline, function()
    for _, window in ipairs(vim.api.nvim_list_wins()) do
      if vim.api.nvim_win_get_config(window).relative ~= "" then float = window return true end
    end
    return false
  end, 50)
  if float then
    result.hover = table.concat(vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(float), 0, -1, false), "\n")
    vim.api.nvim_win_close(float, true)
  end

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
  local opened = {}
  for _, b in ipairs(vim.api.nvim_list_bufs()) do
    if b ~= buffer and vim.api.nvim_buf_is_loaded(b) and vim.bo[b].buftype == "" then table.insert(opened, b) end
  end
  vim.api.nvim_set_current_buf(buffer)

  for _, step in ipairs({ { "fix", "fixed" }, { "format", "formatted" } }) do
    local before = text_of(buffer)
    local asked = #result.asked
    vim.cmd(keys[step[1]]:sub(2))
    vim.wait(deadline, function() return text_of(buffer) ~= before end, 50)
    if step[1] == "fix" then vim.wait(deadline, function() return #result.asked > asked end, 50) end
    result[step[2]] = text_of(buffer)
  end
  -- The fix reaches the server: its next diagnostics are the error alone.
  vim.wait(deadline, function() return #vim.diagnostic.get(buffer) == 1 and shows(probe.message)() end, 50)
  result.diagnostics_after = diagnostics()
  result.changed_elsewhere = {}
  for _, b in ipairs(opened) do
    if vim.bo[b].modified then table.insert(result.changed_elsewhere, vim.api.nvim_buf_get_name(b)) end
  end
end

if not os.getenv("CHECK_MISSING") then
  local ok, failure = pcall(run)
  if not ok then table.insert(result.problems, "Lua error: " .. tostring(failure)) end
end

vim.list_extend(result.problems, check_notified)
-- The client prints the server's question before it asks it: that line is the question, not a
-- complaint.
local questions = {}
for _, question in ipairs(result.asked) do questions[question] = true end
for _, line in ipairs(vim.split(vim.api.nvim_exec("messages", true), "\n")) do
  if line ~= "" and not questions[line] then table.insert(result.problems, "message: " .. line) end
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
