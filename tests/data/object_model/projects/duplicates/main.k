method twice(int32 a)
end
method twice(int32 b)
end
method twice(string a)
end
define baseobj Box
    method open()
    end
    method open()
    end
    constant int32 SIZE = 1
    constant int32 SIZE = 2
    property int32 lid = 0
    property int32 lid = 1
end
