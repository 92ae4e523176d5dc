// Not open until a command edits it: its one quick fix sits in a method body.
method muster()
	string name = "crew"
	string call = string(name)
end
