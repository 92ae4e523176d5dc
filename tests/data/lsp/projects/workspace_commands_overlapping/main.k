method main()
    string s = "a"
    uint32 n = length(string(s))
end
