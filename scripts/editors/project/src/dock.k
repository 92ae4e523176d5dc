// Not open until a command edits it: a line to indent.
method moor()
  int32 berth = 1
end
