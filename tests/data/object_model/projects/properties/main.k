define baseobj Base
    property int32 size = 1
end
define Base Derived
    property int32 size = 2
    property int32 other = 3
end
define Derived Deepest
    property string size = "x"
end
