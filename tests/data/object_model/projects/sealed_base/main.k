define bareobj Bare
end
define Bare Deeper
end
