constant int32 BASE = 10
constant int32 DOUBLE = ::BASE * 2
constant string WHERE = #method_name
constant int32 BASE = 11
constant int32 BROKEN = UNKNOWN + 1
where = #method_name
define baseobj Holder
    constant int32 OWN = ::DOUBLE + 1
    constant int32 PLUS = Holder::OWN + 1
    method show()
        name = #method_signature
        owner = #type_of
    end
end
method free()
    name = #method_name
    owner = #type_of
end
