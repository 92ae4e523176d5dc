define baseobj int32
end
define baseobj Fine
end
