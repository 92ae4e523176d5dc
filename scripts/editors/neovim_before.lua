-- Loaded before the README's init.lua: keeps every notification at WARN or above, since some of
-- the client's complaints only pass through vim.notify.
check_notified = {}
local notify = vim.notify
vim.notify = function(message, level, ...)
  if (level or vim.log.levels.INFO) >= vim.log.levels.WARN then
    table.insert(check_notified, tostring(message))
  end
  return notify(message, level, ...)
end
-- Without a screen the mode shown when Insert mode starts ("-- INSERT --") would stay in the
-- message history, among the client's messages.
vim.o.showmode = false
