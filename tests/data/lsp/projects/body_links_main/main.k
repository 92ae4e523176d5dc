define stobj Base
    constant int32 LIMIT = 5
    property int32 shown
    end
    method run()
    end
end
define Base Derived
    method run() override
    end
end
method probe(Derived d, int32 count) returns int32
    int32 local = count + 1
    d.run()
    d.shown = Base::LIMIT
    return local
end
