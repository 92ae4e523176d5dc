-- Run after the README's init.lua has opened the project's start file: waits for the known
-- diagnostic, asks for a hover and a completion through the client, and writes what the editor
-- got, with the client's warnings and errors, to the JSON file $CHECK_RESULT.
local probe = vim.fn.json_decode(os.getenv("CHECK_PROBE"))
local buffer = vim.api.nvim_get_current_buf()
local result = { editor = "Neovim " .. tostring(vim.version().major) .. "." .. tostring(vim.version().minor)
  .. "." .. tostring(vim.version().patch), diagnostics = {}, completion = {}, problems = {} }

vim.wait(probe.seconds * 1000, function()
  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    if d.message == probe.message then return true end
  end
  return false
end, 50)
for _, d in ipairs(vim.diagnostic.get(buffer)) do
  table.insert(result.diagnostics, { message = d.message, severity = d.severity,
    range = { d.lnum, d.col, d.end_lnum, d.end_col } })
end

local function ask(method, position)
  local params = { textDocument = vim.lsp.util.make_text_document_params(),
    position = { line = position[1], character = position[2] } }
  local answers = vim.lsp.buf_request_sync(buffer, method, params, probe.seconds * 1000) or {}
  for _, answer in pairs(answers) do
    if answer.err then table.insert(result.problems, method .. ": " .. vim.inspect(answer.err)) end
    if answer.result then return answer.result end
  end
end

local hover = ask("textDocument/hover", probe.hover)
if hover then
  result.hover = table.concat(vim.lsp.util.convert_input_to_markdown_lines(hover.contents), "\n")
end
local completion = ask("textDocument/completion", probe.completion)
for _, item in ipairs(completion and (completion.items or completion) or {}) do
  table.insert(result.completion, item.label)
end

vim.list_extend(result.problems, check_notified)
for _, line in ipairs(vim.split(vim.api.nvim_exec("messages", true), "\n")) do
  if line ~= "" then table.insert(result.problems, "message: " .. line) end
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
