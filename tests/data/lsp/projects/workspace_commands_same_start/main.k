method other()
    string s = "a"
    uint32 b = string(s).hexadecimal
end
