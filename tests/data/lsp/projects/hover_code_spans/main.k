/// Use `a < b` when x & y, ``a`b && c`` or `command:run`; <b>bold</b> is text.
method compare(int32 a, int32 b) returns bool
    return a < b
end
bool smaller = compare(1, 2)
